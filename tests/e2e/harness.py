"""Drives the real program under its own virtual X server: start, find windows, click, type,
take screenshots and read pixels, close. Only the Python standard library, xdotool and
ImageMagick are used."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

EXE = os.environ.get("ZARVEN_EXE", "")
DATA_DIR = os.environ.get("ZARVEN_DATA_DIR", "")
WM_DELETE = os.environ.get("ZARVEN_WM_DELETE", "")
ARTIFACTS = os.environ.get("ZARVEN_ARTIFACTS", "")
DATA_FILES = ["terrain.bmp", "snow512.jpg", "detailmap.jpg", "darkgold_font.bmp", "killer.3ds", "DB2.mid", "launch.wav"]


def wait_for(condition, timeout=60.0, step=0.1, what="condition"):
    """Polls until condition() returns a true value; generous time-outs, no fixed sleeps."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(step)


class Screen:
    """A screenshot as RGB bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])


class VirtualDisplay:
    """An Xvfb server on a free display number, stopped on close."""

    def __init__(self, width=1024, height=768):
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.width, self.height = width, height

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        return env

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env(), check=check, capture_output=True, text=True)

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check).stdout.strip()

    def screenshot(self, save_as=None):
        # 8 bits a channel: ImageMagick would otherwise write 16-bit samples, two bytes each.
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env(), check=True,
                              capture_output=True).stdout
        # binary PPM: P6 <w> <h> <max>\n<rgb...>
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        pos += 1
        screen = Screen(int(fields[1]), int(fields[2]), data[pos:])
        if save_as and ARTIFACTS:
            os.makedirs(ARTIFACTS, exist_ok=True)
            subprocess.run(["convert", "ppm:-", os.path.join(ARTIFACTS, save_as)], input=data, check=False)
        return screen

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Game:
    """The program started from a folder of its own with the chosen data files."""

    def __init__(self, display, omit=(), extra_env=None, files=None):
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="zarven-e2e-")
        for name in DATA_FILES:
            if name not in omit:
                shutil.copy(os.path.join(DATA_DIR, name), self.folder)
        for name, content in (files or {}).items():
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(content)
        env = display.env()
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        env.update(extra_env or {})
        self.stderr_path = os.path.join(self.folder, "stderr.txt")
        self.stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen([EXE], cwd=self.folder, env=env, stdout=subprocess.DEVNULL, stderr=self.stderr)

    def windows(self, name):
        out = self.display.xdotool("search", "--onlyvisible", "--name", name, check=False)
        return [w for w in out.split() if w]

    def window_size(self, window):
        out = self.display.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def main_window(self, timeout=60):
        """The visible main window: the program's window that covers the screen."""
        def find():
            self.check_alive()
            for w in self.windows("^Zarven 3D$"):
                if self.window_size(w) == (self.display.width, self.display.height):
                    return w
            return None
        return wait_for(find, timeout, what="the main window")

    def error_box(self, timeout=60):
        """A visible error box: captioned with the title, smaller than the screen."""
        def find():
            self.check_alive()
            for w in self.windows("^Zarven 3D$"):
                if self.window_size(w) != (self.display.width, self.display.height):
                    return w
            return None
        return wait_for(find, timeout, what="an error box")

    def press_key_in(self, window, key):
        self.display.xdotool("windowfocus", "--sync", window, check=False)
        self.display.xdotool("key", "--window", window, key, check=False)
        self.display.xdotool("key", key)

    def click(self, x, y, button=1):
        self.display.xdotool("mousemove", "--sync", str(x), str(y))
        self.display.xdotool("click", str(button))

    def check_alive(self):
        if self.proc.poll() is not None:
            raise AssertionError(f"the program ended early with status {self.proc.returncode}: {self.stderr_text()}")

    def stderr_text(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_exit(self, timeout=30):
        return self.proc.wait(timeout=timeout)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stderr.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def close_by_window_manager(display, window):
    """WM_DELETE_WINDOW, as a desktop's close button sends it."""
    display.run(WM_DELETE, window)


def terminate(proc):
    proc.send_signal(signal.SIGTERM)
