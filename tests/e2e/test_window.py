"""The main window: what it shows right after start-up, and the ways it closes."""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest

import harness
from harness import banner_shown

SILVER = (192, 192, 192)


def near(pixel, colour, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


class MainWindow(harness.GameTestCase):
    def test_sky_fog_and_background_then_close_by_window_manager(self):
        # Without a height map the terrain draws nothing, so the silver background shows
        # below the sky; start-up reports the missing file in one error box and goes on.
        game = self.start(omit=["terrain.bmp"])
        box = game.error_box()
        screen = self.display.screenshot("error-box.png")
        game.press_key_in(box, "Return")
        window = game.main_window()
        self.assertEqual(game.window_size(window), (1024, 768))
        harness.wait_for(lambda: not game.windows("^Namen eingeben$") or game.press_key_in(
            game.windows("^Namen eingeben$")[0], "Return"), what="no name dialog")

        def sky_drawn():
            s = self.display.screenshot()
            return s if near(s.pixel(512, 700), SILVER) and s.pixel(512, 5)[2] > 200 else None
        screen = harness.wait_for(sky_drawn, what="the sky")
        self.display.screenshot("sky-without-terrain.png")
        top = screen.pixel(512, 5)
        self.assertGreater(top[2] - top[0], 80, f"blue above the horizon, got {top}")
        self.assertTrue(all(c >= 245 for c in screen.pixel(512, 235)), "white just below the horizon")
        self.assertTrue(near(screen.pixel(20, 700), SILVER), "silver where no sky or terrain is drawn")
        self.assertTrue(near(screen.pixel(1000, 400), SILVER))

        harness.close_by_window_manager(self.display, window)
        self.assertEqual(game.wait_exit(), 0)

    def test_escape_while_the_name_dialog_is_open_does_not_quit(self):
        game = self.start()
        dialog = game.name_dialog()
        geometry = dict(line.split("=", 1) for line in self.display.xdotool(
            "getwindowgeometry", "--shell", dialog).splitlines() if "=" in line)
        left, top = int(geometry["X"]), int(geometry["Y"])

        def name_ink(screen):
            """Dark pixels inside the dialog's edit box (client area 80, 56, 217 x 21)."""
            return sum(1 for y in range(top + 58, top + 76) for x in range(left + 82, left + 295)
                       if sum(screen.pixel(x, y)) < 384)

        def alive_and(condition):
            return lambda screen: (game.check_alive(), condition(screen))[1]

        self.display.xdotool("windowfocus", "--sync", dialog, check=False)
        self.display.xdotool("key", "Tab", "ctrl+a", "BackSpace")
        empty = name_ink(self.wait_screen(alive_and(lambda s: name_ink(s) < 50), "the edit box emptied"))
        # The main window lacks the focus, so every frame reads Escape from the X server's key
        # map. A name is typed while Escape is held: the dialog shows it only after its loop
        # has turned, and every turn runs a frame, so Escape was down in a frame with the
        # dialog open.
        self.display.xdotool("keydown", "Escape")
        try:
            self.display.xdotool("type", "ESCAPE")
            self.wait_screen(alive_and(lambda s: name_ink(s) > empty + 40), "the name typed with Escape held")
        finally:
            self.display.xdotool("keyup", "Escape")
        game.check_alive()
        self.assertTrue(game.windows("^Namen eingeben$"), "Escape leaves the name dialog open")

        self.display.xdotool("key", "Return")
        game.main_window()
        self.wait_screen(alive_and(lambda s: banner_shown(s) and harness.list_shows(harness.DEFAULT_TABLE)(s)),
                         "the idle screen: banner and high-score list")
        self.assertEqual(game.quit_by_escape(), 0)

    def test_sigterm_ends_the_program_through_its_shutdown(self):
        # gdb reports when the destruction handler runs, in the real program.
        home = tempfile.mkdtemp(prefix="zarven-home-")
        self.addCleanup(shutil.rmtree, home, True)
        gdb = subprocess.Popen(
            ["gdb", "-q", "-batch", "-ex", "set pagination off", "-ex", "handle SIGTERM nostop noprint pass",
             "-ex", 'dprintf zarven::game::Game::Stop,"Stop ran\\n"', "-ex", "run",
             "-ex", "printf \"exit %d\\n\", $_exitcode", harness.EXE],
            cwd=harness.DATA_DIR, env=harness.program_env(self.display, home), stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, text=True)
        self.addCleanup(lambda: gdb.poll() is None and gdb.kill())
        game = harness.Game.__new__(harness.Game)
        game.display, game.proc = self.display, gdb

        def main_window():
            for name in ("^Namen eingeben$",):
                for w in game.windows(name):
                    game.press_key_in(w, "Return")
            for w in game.windows("^Zarven 3D$"):
                if game.window_size(w) == (1024, 768):
                    return w
            return None
        harness.wait_for(main_window, timeout=120, what="the main window under gdb")
        # The program gdb started for this test (its child), not any other on the machine.
        pid = harness.wait_for(lambda: self.display.run("pgrep", "-P", str(gdb.pid), "-x", "zarven3d",
                                                        check=False).stdout.strip(), what="the program's pid")
        os.kill(int(pid), 15)
        out, _ = gdb.communicate(timeout=120)
        self.assertIn("Stop ran", out)
        self.assertIn("exit 0", out)


class Signals(harness.GameTestCase):
    """SIGTERM, SIGINT and SIGHUP end the program even while its own dialogs run their loops."""

    def test_each_signal_ends_the_program_with_an_error_box_open(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                game = self.start(omit=["terrain.bmp"])  # start-up reports it in an error box
                game.error_box()
                game.proc.send_signal(number)
                self.assertEqual(game.wait_exit(), 0)
                lines = game.stderr_lines()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn("terrain.bmp", lines[0])

    def test_sighup_ends_the_program_with_the_name_dialog_open(self):
        game = self.start()
        game.name_dialog()
        game.proc.send_signal(signal.SIGHUP)
        self.assertEqual(game.wait_exit(), 0)
        self.assertEqual(game.stderr_lines(), [])


def assert_one_line_failure(test, word):
    """Started without a display, the program exits non-zero with a single line on stderr that
    names what is missing."""
    with tempfile.TemporaryDirectory() as home:
        result = subprocess.run([harness.EXE], env=harness.program_env(None, home), capture_output=True, text=True,
                                timeout=60, cwd=harness.DATA_DIR)
    test.assertNotEqual(result.returncode, 0)
    lines = [l for l in result.stderr.splitlines() if l.strip()]
    test.assertEqual(len(lines), 1, result.stderr)
    test.assertIn(word, lines[0])


class WithoutOpenGL33(harness.GameTestCase):
    def test_an_error_box_says_what_is_needed_and_what_there_is(self):
        game = self.start(extra_env={"MESA_GL_VERSION_OVERRIDE": "3.0"})
        box = game.error_box()
        self.display.screenshot("no-opengl-3.3.png")
        game.press_key_in(box, "Return")
        self.assertEqual(game.wait_exit(), 1)
        lines = game.stderr_lines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("OpenGL 3.3", lines[0])
        self.assertIn("offers OpenGL 3.0", lines[0])


class WithoutSound(harness.GameTestCase):
    def test_one_line_each_for_no_sound_device_and_no_soundfont_then_the_game_runs(self):
        game = self.start(extra_env={"SDL_AUDIODRIVER": "no-such-driver", "SDL_SOUNDFONTS": "/no/such.sf2"})
        game.answer_name_dialog()
        self.wait_screen(harness.banner_shown, "the banner")
        self.assertEqual(game.quit_by_escape(), 0)
        lines = game.stderr_lines()
        self.assertEqual(len(lines), 2, lines)
        self.assertIn("the soundfont /no/such.sf2 (named in SDL_SOUNDFONTS) cannot be used (No such file or directory);"
                      " the music plays with /usr/share/sounds/sf2/default-GM.sf2 instead", lines[0])
        self.assertIn("no sound device", lines[1])


class WithoutDisplay(unittest.TestCase):
    def test_says_so_in_one_line_and_fails(self):
        assert_one_line_failure(self, "display")

if __name__ == "__main__":
    unittest.main()
