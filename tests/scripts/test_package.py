"""The Debian package of scripts/package.sh as a player's machine gets it: built (without its
tests, which the test build has run on the same sources), clean for lintian, installed with
apt-get, played by a normal user, and purged: nothing of the package stays, the player's
scores do. Installing needs root; run by another user, the test is skipped."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402

SOURCE = os.environ.get("ZARVEN_SOURCE_DIR", "")
NOBODY = 65534
APT = {**os.environ, "DEBIAN_FRONTEND": "noninteractive"}


def run(*args, **kw):
    return subprocess.run(list(args), capture_output=True, text=True, **kw)


def installed():
    return run("dpkg-query", "-W", "-f=${Status}", "zarven3d").stdout.endswith(" installed")


class Package(unittest.TestCase):
    def test_built_clean_installed_played_and_purged(self):
        built = run("bash", os.path.join(SOURCE, "scripts/package.sh"), cwd=SOURCE,
                    env={**APT, "DEB_BUILD_OPTIONS": "nocheck"})
        self.assertEqual(built.returncode, 0, built.stdout[-3000:] + built.stderr[-3000:])
        deb = built.stdout.splitlines()[-1]
        self.assertTrue(os.path.isfile(deb), deb)

        tags = run("lintian", "-E", "--pedantic", deb).stdout.splitlines()
        self.assertEqual([t for t in tags if t.startswith(("E:", "W:"))], [], "lintian's errors and warnings")

        if installed():  # left by an earlier run that stopped half-way
            run("apt-get", "purge", "-y", "zarven3d", env=APT, check=True)
        result = run("apt-get", "install", "-y", deb, env=APT)
        self.addCleanup(lambda: installed() and run("apt-get", "purge", "-y", "zarven3d", env=APT))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        files = [path for path in run("dpkg", "-L", "zarven3d", check=True).stdout.splitlines()
                 if os.path.isfile(path)]
        self.assertIn("/usr/games/zarven3d", files)

        home = self.play()

        result = run("apt-get", "purge", "-y", "zarven3d", env=APT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertFalse(installed())
        self.assertEqual([path for path in files if os.path.lexists(path)], [], "files left by the purge")
        self.assertFalse(os.path.exists("/usr/share/games/zarven3d"), "the data folder left by the purge")
        table = harness.read_table(os.path.join(home, ".local/share/zarven3d/hiscore.lst"))
        self.assertEqual([entry[1] for entry in table].count("PACKAGED"), 1, "the player's scores are kept")

    def play(self):
        """A game of the installed program, from the menu's start (an empty folder) as nobody:
        a strike, Escape, and the entry in that player's table. Returns the player's home."""
        home = tempfile.mkdtemp(prefix="zarven-package-home-")
        empty = tempfile.mkdtemp(prefix="zarven-package-empty-")
        for folder in (home, empty):
            self.addCleanup(shutil.rmtree, folder, True)
            os.chown(folder, NOBODY, -1)
        display = harness.VirtualDisplay()
        self.addCleanup(display.close)
        game = harness.Game(display, folder=empty, exe="/usr/games/zarven3d", user=NOBODY,
                            extra_env={"HOME": home, "XDG_DATA_HOME": ""})
        self.addCleanup(game.close)
        game.answer_name_dialog(text="Packaged")
        harness.wait_screen(display, harness.list_shows(harness.DEFAULT_TABLE), "the default list")
        harness.shoot_at_start(game)
        harness.wait_screen(display, lambda s: harness.score_line_cells(s)[:9] == [True] * 6 + [False] + [True] * 2,
                            "points on the score line")
        display.xdotool("key", "Escape")
        path = os.path.join(home, ".local/share/zarven3d/hiscore.lst")
        harness.wait_for(lambda: os.path.exists(path) and "PACKAGED" in [e[1] for e in harness.read_table(path)],
                         what="the table written")
        self.assertEqual(game.quit_by_escape(), 0)  # Escape was held when the game ended: press it again
        return home


if __name__ == "__main__":
    if os.getuid() != 0:
        print("skipped: installing and purging the package needs root (scripts/test.sh run as root does it)")
        sys.exit(77)
    unittest.main(verbosity=2)
