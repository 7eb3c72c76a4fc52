"""The command line: --help, --version and mistakes answer at once without opening anything,
and --window plays in a normal window laid out exactly as a desktop of that size."""

import os
import subprocess
import tempfile
import unittest

import harness

VERSION = os.environ.get("ZARVEN_VERSION", "")
WIDTH, HEIGHT = 800, 600


class Answers(unittest.TestCase):
    def test_help_version_and_mistakes_open_nothing(self):
        # No display at all: a program that tried to open a window would fail with status 1. It
        # starts in an empty folder with an empty home, and must leave both empty.
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as home:
            env = harness.program_env(None, home)
            cases = [
                (["--help"], 0, "Usage: zarven3d [--window WIDTHxHEIGHT]", ""),
                (["-h"], 0, "Usage: zarven3d", ""),
                (["--version"], 0, f"Zarven 3D {VERSION}\n", ""),
                (["--window", "800x600", "--version"], 0, "Zarven 3D", ""),
                (["--bogus"], 2, "", "zarven3d: unknown option '--bogus'"),
                (["play"], 2, "", "unknown option 'play'"),
                (["--window", "12x5"], 2, "", "got '12x5'"),
                (["--window"], 2, "", "--window needs a size"),
            ]
            for args, status, out, err in cases:
                with self.subTest(args=args):
                    result = subprocess.run([harness.EXE, *args], env=env, cwd=folder, capture_output=True,
                                            text=True, timeout=60)
                    self.assertEqual(result.returncode, status, result.stderr)
                    if out:
                        self.assertTrue(result.stdout.startswith(out), result.stdout)
                    else:
                        self.assertEqual(result.stdout, "")
                    if err:
                        self.assertIn(err, result.stderr)
                        self.assertIn("Usage: zarven3d", result.stderr)  # the usage follows a mistake
                    else:
                        self.assertEqual(result.stderr, "")
            self.assertEqual(os.listdir(folder), [])
            self.assertEqual(os.listdir(home), [])


class InAWindow(harness.GameTestCase):
    def test_laid_out_as_a_desktop_of_its_size_and_a_shot_strikes(self):
        game = self.start(args=["--window", f"{WIDTH}x{HEIGHT}"])
        window = game.answer_name_dialog(size=(WIDTH, HEIGHT))
        state = self.display.run("xprop", "-id", window, "_NET_WM_STATE").stdout
        self.assertNotIn("_NET_WM_STATE_ABOVE", state)  # a normal window, not kept above the others
        left, top = game.window_place(window)
        view = (left, top, WIDTH, HEIGHT)

        # The banner and the default list where an 800 x 600 desktop puts them: the banner's
        # first glyph at (39.06, 76.34) scaled by (1.17, 1.15), nothing gold left of it.
        screen = self.wait_screen(harness.list_shows(harness.DEFAULT_TABLE, view), "the list laid out for 800 x 600")
        self.display.screenshot("window-800x600.png")
        banner = harness.hud_cells(screen, view, 50, 100, 1.5, 1.5, 18)
        self.assertEqual(banner, harness.occupancy("MELVOR ZARVEN 3D".ljust(18)))
        self.assertFalse(any(harness.is_gold(screen.pixel(x, y)) for x in range(left, left + 37)
                             for y in range(top + 78, top + 106)), "nothing left of the banner")

        # Enemies stand where the 800 x 600 camera shows them: a click on one strikes it, and
        # the score line ("SCORE: 10 ..." or more, at (58.59, 19.08)) shows the points.
        harness.shoot_at_start(game, view)
        scored = [True] * 6 + [False] + [True] * 2
        self.wait_screen(lambda s: harness.hud_cells(s, view, 75, 25, 1, 1, 9) == scored, "points on the score line")
        self.display.screenshot("window-800x600-strike.png")
        self.display.xdotool("key", "Escape")
        self.wait_screen(lambda s: harness.hud_cells(s, view, 50, 100, 1.5, 1.5, 1)[0],
                         "the banner after Escape")
        self.assertEqual(game.quit_by_escape(), 0)


if __name__ == "__main__":
    unittest.main()
