"""What the Windows program does with Windows itself, under wine on a virtual X server: no sound
device said once, the dialogs' size from the display's DPI, Escape only from the game's own
windows, and the end of the Windows session (a cancelled logoff leaves the game playing; a real
one ends it the normal way, with status 0).

The program is the portable copy (ZARVEN_DATA_DIR, the staged folder with zarven3d.exe),
started in a folder that holds the data files. Run by the README's test command after
scripts/windows.sh."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
from harness import banner_shown, score_line  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = "Z:" + os.path.join(harness.DATA_DIR, "zarven3d.exe").replace("/", "\\")


class GameUnderWine(harness.GameTestCase):
    """One wine prefix for the class: making one takes several seconds."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="zarven-wine-")
        cls.wine_env = {"WINEPREFIX": cls.prefix, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env={**os.environ, **cls.wine_env}, check=False)
        shutil.rmtree(cls.prefix, True)

    def setUp(self):
        super().setUp()
        # Wine's desktop process keeps to the display it started on: each test's display gets
        # a wine of its own.
        self.addCleanup(self.wine, "wineserver", "-k", check=False)

    def wine(self, *args, check=True, settle=True):
        """Runs a wine command on the test's display and, with `settle`, waits until the
        prefix's wine has finished with it (not while the game runs: that waits for the game)."""
        env = harness.program_env(self.display, self.prefix, self.wine_env)
        done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        if settle:
            subprocess.run(["wineserver", "-w"], env=env, timeout=600)
        if check:
            self.assertEqual(done.returncode, 0, args)

    def start_game(self):
        return self.start(exe="wine", args=[PROGRAM], home=self.prefix, extra_env=self.wine_env)

    def start_playing(self):
        game = self.start_game()
        game.answer_name_dialog()
        self.wait_screen(banner_shown, "the banner")
        game.click(512, 400)
        self.wait_screen(lambda s: score_line(s).startswith("SCORE: 0 TIME"), "the score line of a running game")
        return game

    def test_without_a_sound_device_the_game_plays_and_says_so_once(self):
        game = self.start(exe="wine", args=[PROGRAM], home=self.prefix,
                          extra_env={**self.wine_env, "SDL_AUDIODRIVER": "no-such-driver"})
        game.answer_name_dialog()
        self.wait_screen(banner_shown, "the banner")
        self.assertEqual(game.quit_by_escape(), 0)
        # Wine and ALSA say their own lines too; the game's begin with its name.
        ours = [line for line in game.stderr_lines() if line.startswith("Zarven 3D:")]
        self.assertEqual(len(ours), 2, ours)
        self.assertEqual(ours[0], "Zarven 3D: Windows has no MIDI output here; the music is silent")
        self.assertIn("no sound device could be opened", ours[1])
        self.assertTrue(ours[1].endswith("; the game plays silently"), ours[1])
        # The same lines in the log in the player's folder.
        logs = glob.glob(os.path.join(self.prefix, "drive_c", "users", "*", "AppData", "Roaming", "Zarven3D",
                                      "zarven3d.log"))
        self.assertEqual(len(logs), 1, logs)
        with open(logs[0], encoding="utf-8") as f:
            self.assertEqual([line for line in f.read().splitlines() if line.startswith("Zarven 3D:")], ours)

    def test_the_name_dialog_follows_the_displays_dpi(self):
        for dpi, size in ((96, (316, 252)), (144, (474, 378)), (192, (632, 504))):
            with self.subTest(dpi=dpi):
                self.wine("wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                          "/d", str(dpi), "/f")
                game = self.start_game()
                dialog = game.name_dialog()
                self.display.screenshot(f"wine-name-dialog-{dpi}dpi.png")
                self.assertEqual(game.window_size(dialog), size)
                self.assertEqual(game.window_place(dialog), ((1024 - size[0]) // 2, (768 - size[1]) // 2),
                                 "centred on the screen")
                game.close()
                self.wine("wineserver", "-k", check=False)
        self.wine("wine", "reg", "delete", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/f")

    def test_escape_in_another_windows_program_leaves_the_game(self):
        game = self.start_playing()
        # Another Windows program, in the same wine, takes the keyboard: the game pauses.
        notepad = subprocess.Popen(["wine", "notepad"], env=harness.program_env(self.display, self.prefix,
                                                                                  self.wine_env),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (notepad.kill(), notepad.wait()))
        other = harness.wait_for(lambda: game.windows("Notepad"), what="the other program")[0]
        self.display.xdotool("windowfocus", "--sync", other)
        self.wait_screen(lambda s: harness.title_word(s) == "PAUSED", "the pause notice")

        # Escape held there for 20 of the game's frames: Windows' key state says it is down, but
        # the window in front is not the game's.
        self.display.xdotool("keydown", "Escape")
        try:
            self.display.wait_frames(game.window, 20)
        finally:
            self.display.xdotool("keyup", "Escape")
        self.assertEqual(harness.title_word(self.display.screenshot("wine-escape-in-another-program.png")), "PAUSED",
                         "Escape typed into another program ended the game")

        # Back in the game, a click resumes it; Escape ends it and a second press quits.
        self.display.xdotool("windowfocus", "--sync", game.window)
        game.click(512, 400)
        self.wait_screen(lambda s: harness.title_word(s) != "PAUSED", "the game going on")
        self.display.key("Escape")
        self.wait_screen(banner_shown, "the banner after Escape")
        self.assertEqual(game.quit_by_escape(), 0)

    def test_a_cancelled_logoff_leaves_the_game_and_a_real_one_ends_it(self):
        probe = os.path.join(self.prefix, "cancelled_logoff.exe")
        subprocess.run(["x86_64-w64-mingw32-gcc", "-O2", "-o", probe, os.path.join(HERE, "cancelled_logoff.c")],
                       check=True)
        game = self.start_playing()
        line = score_line(self.display.screenshot())
        self.wine("wine", probe, settle=False)
        self.wait_screen(lambda s: game.check_alive() is None and score_line(s) != line and
                         score_line(s).startswith("SCORE"), "the game going on after the cancelled logoff")

        # The session ends: the game ends as it does on Escape twice, before wine would end it.
        self.wine("wine", "wineboot", "--end-session", settle=False)
        self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
