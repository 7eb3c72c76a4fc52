"""What `cmake --install` puts where, checked with the tools desktops and distributions use;
then the installed game played by a normal user from an empty folder: it runs in that player's
own folder, keeps the player's scores there and nowhere else, and lists them at the next start."""

import os
import shutil
import stat
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import harness

BUILD_DIR = os.environ.get("ZARVEN_BUILD_DIR", "")
VERSION = os.environ.get("ZARVEN_VERSION", "")
APP_ID = "io.github.zarven3d.zarven3d"
INSTALLED = {
    "games/zarven3d",
    *(f"share/games/zarven3d/{name}" for name in harness.DATA_FILES),
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/man/man6/zarven3d.6",
    *(f"share/icons/hicolor/{size}x{size}/apps/zarven3d.png" for size in (48, 64, 128, 256)),
    *(f"share/locale/{language}/LC_MESSAGES/zarven3d.mo" for language in ("de", "en")),
}
NOBODY = 65534
prefix = ""


def setUpModule():
    global prefix
    prefix = tempfile.mkdtemp(prefix="zarven-prefix-")
    os.chmod(prefix, 0o755)  # the player the game runs as must reach it
    subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], check=True, capture_output=True)


def tearDownModule():
    shutil.rmtree(prefix, ignore_errors=True)


def run(*args, env=None):
    """A checking tool, in the C locale whatever the tests' own is (man, for one, warns on a
    locale the machine lacks)."""
    env = {k: v for k, v in (env or os.environ).items() if k != "LANGUAGE"}
    return subprocess.run(list(args), capture_output=True, text=True, timeout=120, env={**env, "LC_ALL": "C.UTF-8"})


class InstalledTree(unittest.TestCase):
    def test_exactly_the_games_files(self):
        found = {os.path.relpath(os.path.join(folder, name), prefix)
                 for folder, _, names in os.walk(prefix) for name in names}
        self.assertEqual(found, INSTALLED)
        self.assertTrue(os.stat(os.path.join(prefix, "games/zarven3d")).st_mode & stat.S_IXOTH)
        for name in harness.DATA_FILES:  # the very files the build made
            with open(os.path.join(prefix, "share/games/zarven3d", name), "rb") as a, \
                 open(os.path.join(harness.DATA_DIR, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)
        for size in (48, 64, 128, 256):
            out = run("identify", "-format", "%w %h %[channels]",
                      os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/zarven3d.png")).stdout
            self.assertEqual(out.split()[:2], [str(size), str(size)])
            self.assertIn("a", out.split()[2])  # with transparency around the rounded corners

    def test_menu_entry_description_and_manual_pass_their_checks(self):
        desktop = os.path.join(prefix, f"share/applications/{APP_ID}.desktop")
        result = run("desktop-file-validate", desktop)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        with open(desktop) as f:
            entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(entry["Exec"], os.path.join(prefix, "games/zarven3d"))
        self.assertEqual(entry["Categories"], "Game;ArcadeGame;")
        self.assertEqual(entry["Icon"], "zarven3d")
        # The menu's texts in German too; the name is the game's in every language.
        self.assertEqual(entry["Comment[de]"],
                         "Flieg tief über eine verschneite Landschaft und triff feindliche Jets mit Blitzen")
        self.assertEqual(entry["GenericName[de]"], "3D-Arcade-Shooter")
        self.assertIn("Blitz;", entry["Keywords[de]"])
        self.assertNotIn("Name[de]", entry)

        metainfo = os.path.join(prefix, f"share/metainfo/{APP_ID}.metainfo.xml")
        result = run("appstreamcli", "validate", "--no-net", "--pedantic", metainfo)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("project_license"), "MIT")
        self.assertEqual([r.get("version") for r in component.iter("release")][0], VERSION, "this version first")
        # The README's screenshot, by its published address at this version, with its true size.
        image = component.find("screenshots/screenshot[@type='default']/image")
        self.assertTrue(image.text.startswith("https://") and image.text.endswith(f"/v{VERSION}/docs/screenshot.png"),
                        image.text)
        readme_picture = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "screenshot.png")
        self.assertEqual([image.get("width"), image.get("height")],
                         run("identify", "-format", "%w %h", readme_picture).stdout.split())
        self.assertEqual(component.find("launchable").text, f"{APP_ID}.desktop")
        xml_lang = "{http://www.w3.org/XML/1998/namespace}lang"
        self.assertEqual([e.text for e in component.iter("summary") if e.get(xml_lang) == "de"],
                         [entry["Comment[de]"]])
        self.assertEqual(len([p for p in component.find("description") if p.get(xml_lang) == "de"]), 2)

        manual = os.path.join(prefix, "share/man/man6/zarven3d.6")
        result = run("man", "--warnings", "-P", "cat", "-l", manual, env=dict(os.environ, MANWIDTH="80"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        text = " ".join(result.stdout.split())
        for words in ("--window WIDTHxHEIGHT", "CONTROLS", "Escape", "hiscore.lst", "$XDG_DATA_HOME/zarven3d/",
                      "~/.local/share/zarven3d/", "$XDG_CONFIG_HOME/zarven3d/zarven3d.conf",
                      "$XDG_STATE_HOME/zarven3d/zarven3d.log", "zarven3d.log.old", f"Zarven 3D {VERSION}"):
            self.assertIn(words, text)

    def test_the_installed_program_finds_its_catalogues(self):
        with tempfile.TemporaryDirectory() as home:
            result = subprocess.run([os.path.join(prefix, "games/zarven3d"), "--help"],
                                    env=harness.program_env(None, home, locale="de_DE.UTF-8"), capture_output=True,
                                    text=True, encoding="utf-8", timeout=60)
        self.assertTrue(result.stdout.startswith("Aufruf: zarven3d"), result.stdout + result.stderr)


class PlayedByAPlayer(harness.GameTestCase):
    """The installed game as a player who is not root: this user, or nobody when the tests run
    as root."""

    def setUp(self):
        super().setUp()
        self.uid = os.getuid() or NOBODY
        self.home = self.player_folder("home")
        self.empty = self.player_folder("empty")

    def player_folder(self, what):
        folder = tempfile.mkdtemp(prefix=f"zarven-player-{what}-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.chown(folder, self.uid, -1)
        return folder

    def play(self):
        return self.start(folder=self.empty, exe=os.path.join(prefix, "games/zarven3d"), user=self.uid,
                          extra_env={"HOME": self.home, "XDG_DATA_HOME": ""})

    def test_scores_are_kept_in_the_players_own_folder(self):
        first = self.play()
        first.answer_name_dialog(text="Player One")
        self.wait_screen(harness.list_shows(harness.DEFAULT_TABLE), "the default list")
        self.assertEqual([w for w in first.windows("^Zarven 3D$") if first.window_size(w) != (1024, 768)], [],
                         "no error box")
        self.display.screenshot("installed-before-the-shot.png")
        harness.shoot_at_start(first)  # every enemy in view is worth 60 points or more
        self.wait_screen(lambda s: harness.score_line_cells(s)[:9] == [True] * 6 + [False] + [True] * 2,
                         "points on the score line")
        self.display.xdotool("key", "Escape")

        own = os.path.join(self.home, ".local/share/zarven3d")
        table = harness.wait_for(lambda: os.path.exists(os.path.join(own, "hiscore.lst")) and
                                 harness.read_table(os.path.join(own, "hiscore.lst")), what="the table written")
        entered = [entry for entry in table if entry[1] == "PLAYER ONE"]
        self.assertEqual(len(entered), 1, table)
        self.assertGreaterEqual(entered[0][0], 60)
        self.wait_screen(harness.list_shows(table), "the list with the entry after the game")
        self.assertEqual(first.quit_by_escape(), 0)  # Escape was held when the game ended: press it again
        self.assertEqual(first.stderr_text(), "")

        # The player's folder: private, the player's own, links into the installed tree.
        st = os.stat(own)
        self.assertEqual((stat.S_IMODE(st.st_mode), st.st_uid), (0o700, self.uid))
        for name in harness.DATA_FILES:
            self.assertEqual(os.readlink(os.path.join(own, name)), os.path.join(prefix, "share/games/zarven3d", name))
        # That table and no other.
        tables = [os.path.join(folder, "hiscore.lst") for top in (self.home, self.empty, prefix)
                  for folder, _, names in os.walk(top) if "hiscore.lst" in names]
        self.assertEqual(tables, [os.path.join(own, "hiscore.lst")])
        self.assertEqual(os.listdir(self.empty), [])

        second = self.play()
        second.answer_name_dialog()
        self.wait_screen(harness.list_shows(table), "the entry listed at the next start")
        self.display.screenshot("installed-next-start.png")
        self.assertEqual(second.quit_by_escape(), 0)

    def cannot_save_box(self, game, named):
        """The one error box of a start that cannot save scores: it names the folder and the
        reason; the game goes on to the name dialog."""
        box = game.error_box()

        def box_lines():
            return [line for line in game.stderr_lines() if "high scores" in line]
        lines = harness.wait_for(box_lines, timeout=10, what="the box's message on stderr")
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("Your high scores cannot be saved: ", lines[0])
        self.assertIn(named, lines[0])
        self.assertNotIn("filesystem error", lines[0])
        return box

    def test_a_home_folder_the_player_cannot_write_still_plays(self):
        os.chmod(self.home, 0o555)
        game = self.play()
        box = self.cannot_save_box(game, os.path.join(self.home, ".local") + ": Permission denied")
        self.display.screenshot("installed-unwritable-home.png")
        game.press_key_in(box, "Return")
        game.answer_name_dialog(text="Read Only")
        self.wait_screen(harness.list_shows(harness.DEFAULT_TABLE), "the default list")
        harness.shoot_at_start(game)
        self.wait_screen(lambda s: harness.score_line_cells(s)[:9] == [True] * 6 + [False] + [True] * 2,
                         "points on the score line")
        self.display.xdotool("key", "Escape")
        # The score enters the list on screen; no box follows, it was said once.
        entry = harness.occupancy("READ ONLY")
        self.wait_screen(lambda s: any(harness.list_line_cells(s, rank)[15:24] == entry for rank in range(1, 10)),
                         "the entry in the list")
        self.assertEqual([w for w in game.windows("^Zarven 3D$") if game.window_size(w) != (1024, 768)], [])
        self.assertEqual(game.quit_by_escape(), 0)
        # Besides the box's line, one each for the log and the settings, which cannot be kept
        # there either.
        lines = game.stderr_lines()
        self.assertEqual(len(lines), 3, lines)
        self.assertTrue(lines[0].startswith("Zarven 3D: no log is kept this run: cannot create the folder "
                                            + os.path.join(self.home, ".local") + ": Permission denied"), lines)
        self.assertIn("high scores", lines[1])
        self.assertTrue(lines[2].startswith("Zarven 3D: cannot save the settings in "
                                            + os.path.join(self.home, ".config/zarven3d/zarven3d.conf")), lines)
        self.assertEqual(os.listdir(self.home), [])

    def test_a_read_only_players_folder_still_plays_and_lists_its_table(self):
        own = os.path.join(self.home, ".local/share/zarven3d")
        os.makedirs(own)
        for name in harness.DATA_FILES:
            os.symlink(os.path.join(prefix, "share/games/zarven3d", name), os.path.join(own, name))
        table = [(900 - 50 * r, "MINE") for r in range(9)]
        with open(os.path.join(own, "hiscore.lst"), "wb") as f:
            f.write(harness.table_file(table))
        for folder in (self.home, os.path.join(self.home, ".local"), os.path.join(self.home, ".local/share"), own):
            os.chown(folder, self.uid, -1)
        os.chmod(own, 0o500)
        before = sorted(os.listdir(own))
        game = self.play()
        box = self.cannot_save_box(game, f"the folder {own} cannot be written: ")
        game.press_key_in(box, "Return")
        game.answer_name_dialog()
        self.wait_screen(harness.list_shows(table), "the player's table")
        self.assertEqual(game.quit_by_escape(), 0)
        self.assertEqual(sorted(os.listdir(own)), before)


if __name__ == "__main__":
    unittest.main()
