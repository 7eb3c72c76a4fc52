"""Drives the real program under its own virtual X server: start, find windows, click, type,
take screenshots and read pixels, close. Only the Python standard library, xdotool and
ImageMagick are used."""

import ctypes
import inspect
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest

EXE = os.environ.get("ZARVEN_EXE", "")
DATA_DIR = os.environ.get("ZARVEN_DATA_DIR", "")
WM_DELETE = os.environ.get("ZARVEN_WM_DELETE", "")
ARTIFACTS = os.environ.get("ZARVEN_ARTIFACTS", "")
TEST_LOCALES = os.environ.get("ZARVEN_TEST_LOCALES", "")  # de_DE, en_US and fr_FR (.UTF-8), made by the build
DATA_FILES = ["terrain.bmp", "snow512.jpg", "detailmap.jpg", "darkgold_font.bmp", "killer.3ds", "DB2.mid", "launch.wav"]


def stop(proc, timeout):
    """Ends a server the tests started: asked to end, then killed if it has not within
    `timeout` seconds."""
    proc.terminate()
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def wait_for(condition, timeout=60.0, step=0.1, what="condition"):
    """Polls until condition() returns a true value; generous time-outs, no fixed sleeps. A
    wait that runs out leaves what the screens showed at that moment (see evidence())."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("timed out waiting for " + what + evidence(what))
        time.sleep(step)


def artifacts_folder():
    """Where the tests' pictures go: the build's e2e-artifacts folder under CTest."""
    folder = ARTIFACTS or os.path.join(tempfile.gettempdir(), "zarven-e2e-artifacts")
    os.makedirs(folder, exist_ok=True)
    return folder


def current_test():
    """The id of the test running now (module.Class.method), found on the call stack."""
    for info in inspect.stack():
        case = info.frame.f_locals.get("self")
        if isinstance(case, unittest.TestCase):
            return case.id()
    return "no-test"


_open_screens = []  # every virtual X server open now, in the order they were started
_open_logs = []  # (label, path) of every log of a server open now (weston's)
_open_westons = []  # every weston running now


def evidence(what):
    """Saves the picture of every virtual screen open now (weston's output is part of its outer
    server's picture) and the logs of the servers beside the tests' other pictures, named after
    the test and the wait, and returns the sentence naming them for the failure message."""
    stem = current_test() + "-timeout-" + re.sub(r"[^A-Za-z0-9]+", "-", what).strip("-")[:60]
    folder = artifacts_folder()
    saved = []
    for index, display in enumerate(_open_screens):
        name = stem + (f"-{index + 1}" if len(_open_screens) > 1 else "") + ".png"
        try:
            subprocess.run(["convert", "ppm:-", os.path.join(folder, name)],
                           input=subprocess.run(display.CAPTURE, env=display.env(), check=True,
                                                capture_output=True, timeout=60).stdout,
                           check=True, timeout=60)
            saved.append(os.path.join(folder, name))
        except (subprocess.SubprocessError, OSError) as error:
            saved.append(f"(the screen of {display.name} could not be taken: {error})")
    for index, weston in enumerate(_open_westons):
        try:
            graph = weston.scene_graph()
        except (subprocess.SubprocessError, OSError) as error:
            graph = f"weston-debug failed: {error}"
        path = os.path.join(folder, stem + (f"-{index + 1}" if len(_open_westons) > 1 else "") + "-weston-scene.txt")
        with open(path, "w") as f:
            f.write(graph)
        saved.append(path)
    for label, path in _open_logs:
        if os.path.exists(path):
            copy = os.path.join(folder, f"{stem}-{label}.log")
            shutil.copyfile(path, copy)
            saved.append(copy)
    return "; the screen at that moment: " + ", ".join(saved) if saved else "; no screen was open"


class Screen:
    """A screenshot as RGB bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])


class DrawCounter:
    """Counts the times the program draws into a window, through the X server's DAMAGE
    extension (libX11 and libXdamage through ctypes): every frame the program shows puts its
    picture into the window, which damages it, identical picture or not."""

    REPORT_NON_EMPTY = 3  # one event each time the window's damage goes from none to some

    def __init__(self, display_name, window):
        self.x11, self.damage_lib = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXdamage.so.1")
        x11, lib = self.x11, self.damage_lib
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XSync", "XPending", "XNextEvent", "XConnectionNumber", "XCloseDisplay"):
            getattr(x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else
                                                               [ctypes.c_void_p] if name == "XNextEvent" else [])
        lib.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int)]
        lib.XDamageCreate.restype = ctypes.c_ulong
        lib.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        lib.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        self.connection = x11.XOpenDisplay(display_name.encode())
        if not self.connection:
            raise RuntimeError("cannot open the display " + display_name)
        base, error_base = ctypes.c_int(), ctypes.c_int()
        if not lib.XDamageQueryExtension(self.connection, ctypes.byref(base), ctypes.byref(error_base)):
            raise RuntimeError("the X server " + display_name + " has no DAMAGE extension")
        self.notify = base.value  # XDamageNotify is the extension's first event
        self.damage = lib.XDamageCreate(self.connection, int(window), self.REPORT_NON_EMPTY)
        self.rearm()

    def rearm(self):
        self.damage_lib.XDamageSubtract(self.connection, self.damage, 0, 0)
        self.x11.XSync(self.connection, 0)

    def wait(self, count, timeout):
        """Waits until the window has been drawn into `count` times since the counter was made;
        returns how often it was."""
        event = ctypes.create_string_buffer(192)  # an XEvent; its type is its first int
        deadline, seen = time.monotonic() + timeout, 0
        while seen < count:
            while seen < count and self.x11.XPending(self.connection):
                self.x11.XNextEvent(self.connection, event)
                if ctypes.c_int.from_buffer(event).value == self.notify:
                    seen += 1
                    self.rearm()
            left = deadline - time.monotonic()
            if seen >= count or left <= 0:
                break
            select.select([self.x11.XConnectionNumber(self.connection)], [], [], left)
        return seen

    def close(self):
        self.x11.XCloseDisplay(self.connection)


def wait_draws(display_name, window, count, what, timeout=60):
    """Waits until `window` on the X display `display_name` has been drawn into `count` times
    from now on."""
    counter, seen = DrawCounter(display_name, window), [0]

    def drawn():
        seen[0] += counter.wait(count - seen[0], 0.5)
        return seen[0] >= count
    try:
        wait_for(drawn, timeout, step=0, what=what)
    finally:
        counter.close()


class VirtualDisplay:
    """An Xvfb server on a free display number, stopped on close."""

    def __init__(self, width=1024, height=768):
        """The server never resets: one that starts afresh whenever its last client leaves
        drops a client that connects meanwhile (a program starting while a check's xdotool
        ends; measured: 12 of 1,800 connections from three loops at once, none with
        -noreset). So it keeps its state (the pointer, root window properties such as the X
        resources) from one program to the next."""
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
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
        _open_screens.append(self)
        # The pointer where the tests know it is: the screen's middle, whatever the server chose.
        # (No --sync: xdotool would wait for a move that does not happen when the pointer is
        # there already. The question that follows on the same connection is answered after
        # the move.)
        self.xdotool("mousemove", str(width // 2), str(height // 2), "getmouselocation")

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        return env

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env(), check=check, capture_output=True, text=True)

    def xdotool(self, *args, check=True):
        # xdotool reads the text it types in the locale's encoding, and the tests' texts are
        # UTF-8 whatever locale the tests run in (a login shell may give only POSIX).
        return subprocess.run(["xdotool", *args], env={**self.env(), "LC_ALL": "C.UTF-8"}, check=check,
                              capture_output=True, text=True).stdout.strip()

    def screenshot(self, save_as=None):
        # 8 bits a channel: ImageMagick would otherwise write 16-bit samples, two bytes each.
        data = subprocess.run(self.CAPTURE, env=self.env(), check=True, capture_output=True).stdout
        return self._decode(data, save_as)

    CAPTURE = ["import", "-window", "root", "-depth", "8", "ppm:-"]

    def _decode(self, data, save_as=None):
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

    def key(self, *keys):
        """Keys typed on the keyboard."""
        self.xdotool("key", *keys)

    def wait_frames(self, window, count=3):
        """Waits until the program has drawn `window` `count` times from now on: the frames of
        the last of them began after this call."""
        wait_draws(self.name, window, count, f"{count} frames drawn from now on")

    def click(self, x, y, button=1):
        """A click at (x, y) on the screen: the move and the click go on one connection, so the
        program sees the pointer there before the button."""
        self.xdotool("mousemove", str(x), str(y), "click", str(button))

    def close(self):
        if self in _open_screens:
            _open_screens.remove(self)
        stop(self.proc, timeout=10)


class Weston:
    """weston with its x11 backend inside a virtual X server of its own (which gives it a pointer
    and a keyboard), its desktop shell and XWayland. Programs started with env() show on its one
    output, which lies on the virtual screen at 0, 0 one to one, with a strip of that screen
    below it: input and screenshots go through `outer`, the virtual X server; env() and
    xdotool() reach XWayland.

    weston's x11 backend moves its own pointer by the outer pointer's relative motion, and sets
    it to the outer pointer's place only when that pointer enters its window. Its pointer
    therefore starts wherever weston's start put it, and a move that runs into the output's
    edge leaves the two apart for good. click() first leaves the output and enters it again
    at the place aimed at, then reads from weston where it shows its pointer."""

    BELOW = 32  # rows of the outer screen below the output, where the pointer leaves it

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self.outer = VirtualDisplay(width, height + self.BELOW)
        self.runtime = tempfile.mkdtemp(prefix="zarven-weston-")
        os.chmod(self.runtime, 0o700)
        # XWayland puts its socket there; Xvfb may not have made the folder.
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", exist_ok=True)
            os.chmod("/tmp/.X11-unix", 0o1777)
        self.socket = "wayland-zarven"
        self.log = os.path.join(self.runtime, "weston.log")
        # --debug offers weston's debug protocol, through which scene_graph() reads where weston
        # shows each window and the pointer.
        self.proc = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--xwayland", "--no-config", "--idle-time=0", "--debug",
             f"--width={width}", f"--height={height}", f"--socket={self.socket}", f"--log={self.log}"],
            env={**self.outer.env(), "XDG_RUNTIME_DIR": self.runtime}, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        _open_logs.append(("weston", self.log))
        _open_westons.append(self)

        def xwayland_display():
            if self.proc.poll() is not None:
                raise AssertionError("weston ended: " + (open(self.log, errors="replace").read()
                                                         if os.path.exists(self.log) else "no log"))
            if not os.path.exists(self.log):
                return None
            with open(self.log, errors="replace") as f:
                for line in f:
                    if "xserver listening on display" in line:
                        return line.split("display", 1)[1].strip()
            return None
        self.name = wait_for(xwayland_display, what="weston's XWayland")
        # The desktop shell's panel shows once weston is ready for programs.
        wait_for(lambda: self.panel_shown(self.outer.screenshot()), what="weston's panel")
        window = self.outer.xdotool("search", "--class", "^Weston Compositor$")
        place = self.outer.xdotool("getwindowgeometry", "--shell", window)
        assert f"X=0\nY=0\nWIDTH={width}\nHEIGHT={height}" in place, "weston's window: " + place
        # The outer server sends the keys to weston's window wherever the pointer is.
        self.outer.xdotool("windowfocus", "--sync", window)
        self.window = window

    PANEL_HEIGHT = 32

    @staticmethod
    def panel_shown(screen):
        """The desktop shell's dark panel along the top edge."""
        return all(max(screen.pixel(x, 16)) < 80 for x in range(100, 800, 50))

    def env(self):
        env = dict(self.outer.env())
        env.update(DISPLAY=self.name, WAYLAND_DISPLAY=self.socket, XDG_RUNTIME_DIR=self.runtime)
        return env

    def xdotool(self, *args, check=True):
        """xdotool on XWayland, for finding windows (input goes through the outer server)."""
        return subprocess.run(["xdotool", *args], env={**self.env(), "LC_ALL": "C.UTF-8"}, check=check,
                              capture_output=True, text=True).stdout.strip()

    def screenshot(self, save_as=None):
        return self.outer.screenshot(save_as)

    def scene_graph(self):
        """weston's own account of what it shows: outputs, layers, and each view (the pointer's
        image among them) with its place on the output."""
        return subprocess.run(["weston-debug", "--output", "/dev/stdout", "scene-graph"], env=self.env(),
                              capture_output=True, text=True, timeout=60).stdout

    def pointer_box(self):
        """The box in which weston shows the pointer's image (left, top, right, bottom), or None
        when it shows none."""
        lines = self.scene_graph().splitlines()
        for i, line in enumerate(lines):
            if "role wl_pointer-cursor" in line:
                found = re.search(r"position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", lines[i + 1])
                return tuple(map(int, found.groups())) if found else None
        return None

    def point_at(self, x, y):
        """Puts weston's pointer at (x, y) on the output, and waits until weston shows it there."""
        # Off the output, then back on it at (x, y): weston takes the place where the pointer
        # enters its window.
        self.outer.xdotool("mousemove", str(x), str(self.height + self.BELOW // 2), "mousemove", str(x), str(y),
                           "getmouselocation")

        def shown_there():
            box = self.pointer_box()
            return box is not None and box[0] <= x < box[2] and box[1] <= y < box[3]
        wait_for(shown_there, what=f"weston showing its pointer at ({x}, {y})")

    def key(self, *keys):
        """Keys typed on the keyboard, through the outer server as a keyboard reaches weston."""
        self.outer.xdotool("key", *keys)

    def wait_frames(self, window=None, count=3):
        """Waits until weston has repainted its output `count` times from now on. It repaints
        when a program shows a new frame, so with one program drawing this counts that
        program's frames, whether it reaches weston through XWayland or on its own."""
        wait_draws(self.outer.name, self.window, count, f"{count} frames shown by weston from now on")

    def click(self, x, y, button=1):
        """A click at (x, y) on the output, where weston shows its pointer."""
        self.point_at(x, y)
        self.outer.xdotool("click", str(button))

    def close(self):
        _open_westons.remove(self)
        _open_logs.remove(("weston", self.log))
        stop(self.proc, timeout=20)
        shutil.rmtree(self.runtime, ignore_errors=True)
        self.outer.close()


# What the program under test takes from the tests' own environment: nothing else of it, so that
# the machine's desktop settings (a locale, SDL's drivers, a Wayland session, X resources and
# fonts read from the home folder) never reach it.
PASSED_ON = ("PATH", "TMPDIR")


def program_env(display, home, extra_env=None, locale=None):
    """The environment the program under test starts with: the tests' display (None for none),
    an empty home folder of its own, the C locale with UTF-8 (or `locale`, found among the test
    locales the build made when it is one of them, else missing on this machine), no sound
    device (SDL's dummy driver), then `extra_env`."""
    env = {name: os.environ[name] for name in PASSED_ON if name in os.environ}
    if display is not None:
        env.update({name: value for name, value in display.env().items()
                    if name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")})
    env.update(HOME=home, LC_ALL="C.UTF-8", SDL_AUDIODRIVER="dummy")
    if locale is not None:
        assert TEST_LOCALES, "ZARVEN_TEST_LOCALES is not set"
        env.update(LC_ALL=locale, LOCPATH=TEST_LOCALES)
    env.update(extra_env or {})
    return env


class Game:
    """The program started from a folder of its own with the chosen data files."""

    owns_folder = True  # removed on close
    owns_home = True  # likewise

    def __init__(self, display, omit=(), extra_env=None, files=None, folder=None, args=(), exe=None, user=None,
                 home=None, locale=None):
        """With `folder`, the program starts in that folder (for instance an earlier run's) with
        what is there; the folder then stays for its owner to remove. `args` go on the command
        line of `exe` (by default the program under test); with `user` (a uid) it runs as that
        user, with that user's group. With `home` it has that home folder (for instance an
        earlier run's, with the settings and the log kept there), which likewise stays; without,
        an empty one of its own. With `locale` it runs in that locale (see program_env)."""
        self.display = display
        self.owns_folder = folder is None
        self.owns_home = home is None
        self.folder = tempfile.mkdtemp(prefix="zarven-e2e-") if folder is None else folder
        if self.owns_folder:
            for name in DATA_FILES:
                if name not in omit:
                    shutil.copy(os.path.join(DATA_DIR, name), self.folder)
        for name, content in (files or {}).items():
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(content)
        self.home = tempfile.mkdtemp(prefix="zarven-home-") if home is None else home
        env = program_env(display, self.home, extra_env, locale)
        # The program's stderr, kept outside a folder the test does not own.
        if self.owns_folder:
            self.stderr_path = os.path.join(self.folder, "stderr.txt")
        else:
            handle, self.stderr_path = tempfile.mkstemp(prefix="zarven-stderr-", suffix=".txt")
            os.close(handle)
        self.stderr = open(self.stderr_path, "wb")
        # Only root can become another user; a test that runs as the player already is one.
        ids = {} if user is None or user == os.getuid() else {"user": user, "group": user, "extra_groups": []}
        self.proc = subprocess.Popen([exe or EXE, *args], cwd=self.folder, env=env, stdout=subprocess.DEVNULL,
                                     stderr=self.stderr, **ids)

    def windows(self, name):
        out = self.display.xdotool("search", "--onlyvisible", "--name", name, check=False)
        return [w for w in out.split() if w]

    def window_size(self, window):
        out = self.display.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def size_if_still_there(self, window):
        """The window's size, or None when it went (an error box just closed) after it was found."""
        try:
            return self.window_size(window)
        except subprocess.CalledProcessError:
            return None

    def main_window(self, timeout=60, size=None):
        """The visible main window: the program's window that covers the screen, or that has
        the given size."""
        return wait_for(lambda: self.find_main_window(size), timeout, what="the main window")

    def find_main_window(self, size=None):
        """The main window (of `size`, else the screen's) if it is on the screen now, else None."""
        size = size or (self.display.width, self.display.height)
        self.check_alive()
        for w in self.windows("^Zarven 3D$"):
            if self.size_if_still_there(w) == size:
                self.window = w
                return w
        return None

    window = None  # the main window, once found

    def quit_by_escape(self, timeout=30):
        """Escape between games, and the program's exit status. The key is pressed once the
        program has drawn frames since this call: a game that Escape ended keeps the key
        latched until a frame sees it up, and a press before that frame would only keep it
        latched."""
        self.display.wait_frames(None if isinstance(self.display, Weston) else self.window or self.main_window())
        self.display.key("Escape")
        return self.wait_exit(timeout)

    def window_place(self, window):
        """The window's top-left corner on the screen."""
        out = self.display.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def error_box(self, timeout=60):
        """A visible error box: captioned with the title, smaller than the screen."""
        def find():
            self.check_alive()
            for w in self.windows("^Zarven 3D$"):
                if self.size_if_still_there(w) not in (None, (self.display.width, self.display.height)):
                    return w
            return None
        return wait_for(find, timeout, what="an error box")

    def press_key_in(self, window, key):
        """Presses `key` in `window`, sent to it and then typed with it focused. Each way may
        fail once an earlier one has closed the window (xdotool then finds no focused window),
        so none is checked here: the caller checks what the key did."""
        self.display.xdotool("windowfocus", "--sync", window, check=False)
        self.display.xdotool("key", "--window", window, key, check=False)
        self.display.xdotool("key", key, check=False)

    def click(self, x, y, button=1):
        self.display.click(x, y, button)

    def name_dialog(self, timeout=60, title="Namen eingeben"):
        """The name dialog, once it is on screen (titled `title`: it is German in the C locale)."""
        return wait_for(lambda: (self.check_alive(), self.windows(f"^{title}$"))[1], timeout,
                        what=f"the name dialog \"{title}\"")[0]

    def answer_name_dialog(self, keys=("Return",), text=None, size=None, title="Namen eingeben"):
        """Answers the name dialog (titled `title`), first typing `text` over the edit box's text
        when given (Tab to the edit box, select all, type), and returns the main window (of
        `size`)."""
        dialog = self.name_dialog(title=title)
        self.display.xdotool("windowfocus", "--sync", dialog, check=False)
        if text is not None:
            self.display.xdotool("key", "Tab", "ctrl+a", "BackSpace")
            self.display.xdotool("type", text)
        for key in keys:
            self.display.xdotool("key", key)
        return self.main_window(size=size)

    def check_alive(self):
        if self.proc.poll() is not None:
            raise AssertionError(f"the program ended early with status {self.proc.returncode}: {self.stderr_text()}")

    def stderr_text(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stderr_lines(self):
        """What the program wrote on stderr, line by line, blank lines left out."""
        return [line for line in self.stderr_text().splitlines() if line.strip()]

    def wait_exit(self, timeout=30):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"timed out waiting for the program to end{evidence('the program to end')}") from None

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stderr.close()
        if self.owns_home:
            shutil.rmtree(self.home, ignore_errors=True)
        if self.owns_folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        else:
            os.remove(self.stderr_path)


class GameTestCase(unittest.TestCase):
    """A test with a virtual display of its own, and games started on it that end with the test."""

    def setUp(self):
        self.display = VirtualDisplay()
        self.addCleanup(self.display.close)

    def start(self, **kw):
        game = Game(self.display, **kw)
        self.addCleanup(game.close)
        return game

    def wait_screen(self, condition, what, timeout=60):
        return wait_screen(self.display, condition, what, timeout)


def close_by_window_manager(display, window):
    """WM_DELETE_WINDOW, as a desktop's close button sends it."""
    display.run(WM_DELETE, window)


def terminate(proc):
    proc.send_signal(signal.SIGTERM)


def wait_screen(display, condition, what, timeout=60):
    """The first screenshot for which condition(screen) holds."""
    return wait_for(lambda: (lambda s: s if condition(s) else None)(display.screenshot()),
                    timeout=timeout, step=0.2, what=what)


# Head-up text on a 1024 x 768 screen. Texts are laid out for a 1024 x 786 design screen and
# drawn in a gold font: 29 x 29 pixel cells, 31 pixels apart at scale 1.

PITCH, CELL = 31, 29
LINE_X, LINE_Y, LINE_SY = 75.0, 768 * 25 / 786, 768 / 786  # the score line, at (75, 25)


def is_gold(p):
    return p[0] - p[2] > 30


def cells_drawn(screen, x0, y0, sx, sy, count):
    """For each of `count` character cells of a head-up text: whether any of its pixels is gold."""
    drawn = []
    for i in range(count):
        left, top = int(x0 + PITCH * i * sx) + 2, int(y0) + 2
        right, bottom = int(x0 + (PITCH * i + CELL) * sx) - 2, int(y0 + CELL * sy) - 2
        drawn.append(any(is_gold(screen.pixel(x, y)) for y in range(top, bottom, 2) for x in range(left, right, 2)))
    return drawn


def occupancy(text):
    return [32 < ord(ch) <= 90 for ch in text]


def score_line_cells(screen, count=24):
    return cells_drawn(screen, LINE_X, LINE_Y, 1.0, LINE_SY, count)


FULL_SCREEN = (0, 0, 1024, 768)  # a view: left, top, width, height on the screen


def hud_cells(screen, view, x, y, sx, sy, count):
    """Cells of a head-up text laid out at (x, y) with scale (sx, sy) on the 1024 x 786 design
    screen, as the program scales it to a view of another size."""
    left, top, width, height = view
    return cells_drawn(screen, left + width * x / 1024, top + height * y / 786, width * sx / 1024,
                       height * sy / 786, count)


LIST_CELLS = 32  # character cells of a list line that fit on a 1024-pixel screen


def list_line(entry):
    score, name = entry
    return str(score).rjust(10).ljust(15) + name


def list_line_cells(screen, rank, view=FULL_SCREEN):
    """Which cells of a high-score line show a glyph: rank r is laid out at (0, 200 + 50 (r - 1))."""
    return hud_cells(screen, view, 0.0, 200 + 50 * (rank - 1), 1.0, 1.0, LIST_CELLS)


def list_shows(table, view=FULL_SCREEN):
    def check(screen):
        return all(list_line_cells(screen, rank, view) == occupancy(list_line(entry).ljust(LIST_CELLS))
                   for rank, entry in enumerate(table, 1))
    return check


DEFAULT_TABLE = [(450 - 50 * r, "EMPTY") for r in range(9)]


def read_bmp(path):
    """An uncompressed 24-bit Windows bitmap as (width, height, pixel(x, y) -> (r, g, b))."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24, "the font sheet is a 24-bit bitmap"
    stride = (width * 3 + 3) // 4 * 4
    bottom_up = height > 0
    height = abs(height)

    def pixel(x, y):
        row = height - 1 - y if bottom_up else y
        b, g, r = data[offset + row * stride + x * 3: offset + row * stride + x * 3 + 3]
        return r, g, b
    return width, height, pixel


def read_text(screen, x0, y0, sx, sy, count, alphabet):
    """A head-up text as drawn: for each of `count` character cells, the character of
    `alphabet` whose glyph in the font sheet best matches the cell's gold pixels on screen (a
    space where nothing is gold). A cell shows its 30 x 30 sheet cell, from just inside its
    edges, stretched over 29 x 29 units."""
    width, _, sheet = read_bmp(os.path.join(DATA_DIR, "darkgold_font.bmp"))
    per_row = (width + 1) // PITCH
    text = ""
    for i in range(count):
        left, top = x0 + PITCH * i * sx, y0
        samples = [(x, y) for y in range(int(top) + 1, int(top + CELL * sy))
                   for x in range(int(left) + 1, int(left + CELL * sx))]
        shown = [is_gold(screen.pixel(x, y)) for x, y in samples]
        if not any(shown):
            text += " "
            continue

        def misses(ch):
            glyph = ord(ch) - 32
            cx, cy = PITCH * (glyph % per_row), PITCH * (glyph // per_row)
            return sum(is_gold(sheet(cx + int(0.05 + (x + 0.5 - left) / (CELL * sx) * 28.9),
                                     cy + int(0.05 + (y + 0.5 - top) / (CELL * sy) * 28.9))) != gold
                       for (x, y), gold in zip(samples, shown))
        text += min(alphabet.replace(" ", ""), key=misses)
    return text.rstrip()


def score_line(screen):
    """The score-and-time line as shown."""
    return read_text(screen, LINE_X, LINE_Y, 1.0, LINE_SY, 20, "SCORETIM: -0123456789")


def title_word(screen, view=FULL_SCREEN):
    """The first word at the title banner's place (50, 100, 1.5 times): "MELVOR" between games,
    "PAUSED" while a game is paused, nothing during a game."""
    left, top, width, height = view
    return read_text(screen, left + width * 50 / 1024, top + height * 100 / 786, width * 1.5 / 1024,
                     height * 1.5 / 786, 6, "PAUSEDMLVORZN3")


def banner_shown(screen):
    # "MELVOR" at (50, 100) x 1.5 for 1024 x 786: its first cell lies around (50..93, 97..140)
    return any(is_gold(screen.pixel(x, y)) for y in range(100, 136, 2) for x in range(52, 92, 2))


# The start-up shot: enemies stand still between games, so one in view can be hit at once.

def start_squadron():
    """Where the enemies stand before the first game: the program's random source is fixed, so
    every start builds the same squadron (master first, then 25 proxies: size, x, z, heading)."""
    state = 0

    def draw():
        nonlocal state
        state = (state * 134775813 + 1) % 2 ** 32
        return state

    def random_int(n):
        return (draw() * n) >> 32

    random_int(360)  # the master's heading
    enemies = [(0.0, 34.0, 0.0)]
    for _ in range(25):
        draw()  # size
        x, z = random_int(1024) - 512, random_int(1024) - 512
        random_int(360)
        enemies.append((float(x), 34.0, float(z)))
    return enemies


def on_start_screen(point, view=FULL_SCREEN):
    """The pixel at which a world point appears in the view before the first game (camera at
    (0, 23, 25) looking at the rig at (0, 8, 0)), with its depth; None when out of view."""
    def norm(v):
        length = sum(a * a for a in v) ** 0.5
        return [a / length for a in v]
    left, top, width, height = view
    eye = (0.0, 23.0, 25.0)
    forward = norm([0.0, -15.0, -25.0])
    right = norm([forward[1] * 0 - forward[2] * 1, forward[2] * 0 - forward[0] * 0, forward[0] * 1 - forward[1] * 0])
    up = [right[1] * forward[2] - right[2] * forward[1], right[2] * forward[0] - right[0] * forward[2],
          right[0] * forward[1] - right[1] * forward[0]]
    d = [p - e for p, e in zip(point, eye)]
    depth = sum(a * b for a, b in zip(d, forward))
    m = max(width, height)  # the near plane and its window follow the view's larger side
    near = 100 * 96 / (25.4 * m)
    if depth <= near:
        return None
    x = width / 2 + sum(a * b for a, b in zip(d, right)) / depth * near * m
    y = height / 2 - sum(a * b for a, b in zip(d, up)) / depth * near * m
    return (left + round(x), top + round(y), depth) if 0 <= x < width and 0 <= y < height else None


def enemy_targets(screen, view=FULL_SCREEN):
    """Start-up enemies in view, nearest first, that show against the sky and lie clear of the
    banner and the high-score list."""
    left, top, width, height = view
    targets = []
    for enemy in start_squadron():
        seen = on_start_screen(enemy, view)
        if seen is None:
            continue
        x, y, depth = seen
        u, v = (x - left) * 1024 / width, (y - top) * 768 / height  # where that is on a 1024 x 768 view
        under_text = (40 <= u <= 800 and 90 <= v <= 150) or (u <= 640 and 190 <= v <= 620)
        r, _, b = screen.pixel(x, y)
        if not under_text and b - r < 40:  # not the sky's blue: the enemy itself
            targets.append((depth, x, y))
    return [(x, y) for _, x, y in sorted(targets)]


class Stopped:
    """The program stopped (SIGSTOP) for the time of a `with` block, and going on after it.
    Input sent meanwhile waits for it, all of it: its event loop handles every event that is
    waiting before it draws the next frame, so events sent while it is stopped are handled in
    one pass, whatever the machine's load."""

    def __init__(self, proc):
        self.pid = proc.pid

    def states(self):
        states = []
        for task in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{task}/stat") as f:
                    states.append(f.read().rsplit(")", 1)[1].split()[0])
            except FileNotFoundError:  # a thread that has just ended
                pass
        return states

    def __enter__(self):
        os.kill(self.pid, signal.SIGSTOP)
        wait_for(lambda: all(state in "tT" for state in self.states()), what="the program to stop")
        return self

    def __exit__(self, *exc):
        os.kill(self.pid, signal.SIGCONT)


def shoot_at_start(game, view=FULL_SCREEN, count=1, keys=()):
    """On the idle screen before the first game, where nothing moves: starts a game and strikes
    the `count` nearest enemies in view, then presses `keys`. The program is stopped while the
    clicks and keys are sent, so that it handles them all in one pass of its event loop: the
    first click starts the game, the others shoot at what this screen shows before anything
    has moved. Returns the points clicked."""
    display = game.display
    targets = enemy_targets(display.screenshot(), view)[:count]
    if not targets:
        raise AssertionError("no enemy in view at start-up")
    # Each xdotool run ends with a question to the X server (where the pointer is), answered
    # after the server has delivered the run's events to the program: they are all waiting for
    # it when it goes on.
    with Stopped(game.proc):
        for i, (x, y) in enumerate(targets):
            display.xdotool("mousemove", "--sync", str(x), str(y), *["click", "1"] * (2 if i == 0 else 1),
                            "getmouselocation")
        for key in keys:
            display.xdotool("key", key, "getmouselocation")
    return targets


def bolt_pixels(screen):
    """Pixels of the lightning's white core line where it crosses clear sky: pure white with
    the sky's blue a few pixels beside it (the white fog and snow lie against white, the
    glyphs are gold)."""
    def sky(p):
        return p[2] - p[0] > 60
    count = 0
    for y in range(0, 450, 2):
        for x in range(4, 1020, 2):
            p = screen.pixel(x, y)
            if min(p) >= 250 and (sky(screen.pixel(x - 4, y)) or sky(screen.pixel(x + 4, y))):
                count += 1
    return count


# The high-score file "hiscore.lst": nine entries of 28 bytes (score, name length, 20 name
# bytes, 3 filler bytes).

def read_table(path):
    with open(path, "rb") as f:
        data = f.read()
    entries = []
    for r in range(9):
        score, length = struct.unpack_from("<iB", data, 28 * r)
        entries.append((score, data[28 * r + 5: 28 * r + 5 + min(length, 20)].decode("cp1252")))
    return entries


def table_file(entries):
    data = b""
    for score, name in entries:
        raw = name.encode("cp1252")
        data += struct.pack("<iB", score, len(raw)) + raw.ljust(20, b"\0") + b"\0\0\0"
    return data
