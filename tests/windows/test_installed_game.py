"""The installed Windows game under wine, as a player meets it: installed silently for the
player alone, started as the Start menu starts it (in the player's own folder), the name
dialog answered, the banner where a full screen puts it, a game that scores, the table saved
in the player's %APPDATA%\\Zarven3D, Escape twice ends the program with status 0, and a silent
uninstall that removes the program and keeps the table.

Run by the README's test command after scripts/windows.sh: ZARVEN_SETUP is the installer."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
from harness import banner_shown, read_table, score_line, table_file  # noqa: E402

SETUP = os.environ.get("ZARVEN_SETUP", "")


class InstalledGame(harness.GameTestCase):
    def setUp(self):
        super().setUp()
        self.prefix = tempfile.mkdtemp(prefix="zarven-wine-")
        self.addCleanup(shutil.rmtree, self.prefix, True)
        self.wine_env = {"WINEPREFIX": self.prefix, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
        self.addCleanup(self.wine, "wineserver", "-k", check=False)

    def wine(self, *args, check=True):
        """Runs a wine command on the test's display, in the test's prefix, and waits until the
        prefix's wine server has ended (an NSIS uninstaller runs on from a copy of itself)."""
        env = harness.program_env(self.display, os.environ.get("HOME", "/root"), self.wine_env)
        done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        subprocess.run(["wineserver", "-w"], env=env, timeout=600)
        if check:
            self.assertEqual(done.returncode, 0, args)
        return done.returncode

    def user_folder(self, *below):
        folders = [f for f in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*"))
                   if os.path.basename(f) != "Public"]
        self.assertEqual(len(folders), 1, folders)
        return os.path.join(folders[0], *below)

    def test_installed_played_and_uninstalled_keeping_the_table(self):
        self.assertTrue(os.path.isfile(SETUP), "ZARVEN_SETUP names no installer")
        self.wine("wine", SETUP, "/S", "/CurrentUser")
        program = self.user_folder("AppData", "Local", "Programs", "Zarven 3D", "zarven3d.exe")
        self.assertTrue(os.path.isfile(program), program)

        # A table of low scores in the player's folder, so that any hit enters it.
        own = self.user_folder("AppData", "Roaming", "Zarven3D")
        os.makedirs(own, exist_ok=True)
        low = [(9 - r, "LOW") for r in range(9)]
        table = os.path.join(own, "hiscore.lst")
        with open(table, "wb") as f:
            f.write(table_file(low))

        # As the Start menu starts it: in the player's own folder, which holds no data files.
        windows_program = "C:\\users\\%s\\AppData\\Local\\Programs\\Zarven 3D\\zarven3d.exe" % (
            os.path.basename(self.user_folder()))
        game = self.start(folder=self.user_folder(), exe="wine", args=[windows_program], home=self.prefix,
                          extra_env=self.wine_env)
        game.answer_name_dialog()
        game.main_window()
        self.wait_screen(banner_shown, "the banner")

        harness.shoot_at_start(game)
        self.wait_screen(lambda s: score_line(s).startswith("SCORE: ") and not score_line(s).startswith("SCORE: 0 "),
                         "a score above 0")
        self.display.key("Escape")
        saved = harness.wait_for(lambda: read_table(table) != low and read_table(table), what="the table saved")
        entered = [e for e in saved if e[1] == "NONAME"]
        self.assertEqual(len(entered), 1, saved)
        self.assertGreaterEqual(entered[0][0], 10)
        self.assertEqual(game.quit_by_escape(), 0)
        self.assertFalse(os.path.exists(self.user_folder("AppData", "Local", "Programs", "Zarven 3D", "hiscore.lst")))

        uninstaller = windows_program.replace("zarven3d.exe", "uninstall.exe")
        self.wine("wine", uninstaller, "/S")
        self.assertFalse(os.path.exists(program), "the program is gone")
        self.assertEqual(read_table(table), saved, "the table is kept")


if __name__ == "__main__":
    unittest.main()
