"""The program in the player's language: German, the game's own texts, under a German locale
and under C, English under an English locale and under any other (a French one, and one this
machine lacks), in the name dialog, the error boxes and --help."""

import subprocess
import tempfile
import unittest

import harness


class Help(unittest.TestCase):
    def test_help_and_mistakes_in_german_and_in_the_c_locale(self):
        cases = [
            (None, ["--help"], "Usage: zarven3d [--window WIDTHxHEIGHT]\n       zarven3d --help | --version\n"),
            ("C", ["--help"], "Usage: zarven3d [--window WIDTHxHEIGHT]\n"),
            ("de_DE.UTF-8", ["--help"], "Aufruf: zarven3d [--window WIDTHxHEIGHT]\n        zarven3d --help | --version\n"),
            ("fr_FR.UTF-8", ["--help"], "Usage: zarven3d [--window WIDTHxHEIGHT]\n"),
            ("de_DE.UTF-8", ["--bogus"], "zarven3d: unbekannte Option '--bogus'\n\nAufruf: zarven3d"),
        ]
        with tempfile.TemporaryDirectory() as home:
            def run(locale, *args):
                return subprocess.run([harness.EXE, *args], env=harness.program_env(None, home, locale=locale),
                                      capture_output=True, text=True, encoding="utf-8", timeout=60)
            for locale, args, start in cases:
                with self.subTest(locale=locale, args=args):
                    result = run(locale, *args)
                    self.assertTrue((result.stdout or result.stderr).startswith(start), result.stdout + result.stderr)
            self.assertIn("Optionen:\n  --window WIDTHxHEIGHT  in einem Fenster dieser Größe",
                          run("de_DE.UTF-8", "--help").stdout)


class OnScreen(harness.GameTestCase):
    def test_the_name_dialog_speaks_english_where_there_is_no_german(self):
        # fr_FR has no catalogue of its own; en_GB is not even a locale of the machine (LOCPATH
        # holds only the test locales).
        for locale in ("fr_FR.UTF-8", "en_GB.UTF-8"):
            with self.subTest(locale=locale):
                game = self.start(locale=locale)
                game.answer_name_dialog(title="Enter name")
                self.assertEqual(game.quit_by_escape(), 0)
                self.assertEqual(game.stderr_text(), "")
                game.close()

    def test_an_error_box_in_german(self):
        game = self.start(locale="de_DE.UTF-8", omit=["snow512.jpg"])
        box = game.error_box()
        # The box's message, also on stderr, in German: a failed start-up step asks no name.
        lines = harness.wait_for(game.stderr_lines, timeout=10, what="the box's message on stderr")
        self.assertEqual(lines, ["Zarven 3D: Datei konnte nicht geöffnet werden: snow512.jpg"])
        self.display.screenshot("error-box-german.png")
        game.press_key_in(box, "Return")
        game.main_window()
        self.assertEqual(game.quit_by_escape(), 0)


if __name__ == "__main__":
    unittest.main()
