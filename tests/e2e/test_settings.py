"""What the program keeps in the player's home folder between runs: the settings (the name
entered last, offered at the next start; the window it plays in) and the log of its error
output with the previous run's beside it; the player's switches to a window and to silence.
A name the head-up font cannot show as stored is listed in its nearest form."""

import os
import shutil
import tempfile
import unittest

import harness

SETTINGS = ".config/zarven3d/zarven3d.conf"
LOG = ".local/state/zarven3d/zarven3d.log"


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", errors="replace")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class KeptBetweenRuns(harness.GameTestCase):
    def home(self):
        home = tempfile.mkdtemp(prefix="zarven-home-")
        self.addCleanup(shutil.rmtree, home, True)
        return home

    def test_the_name_entered_is_offered_at_the_next_start(self):
        home = self.home()
        settings = os.path.join(home, SETTINGS)
        # Low scores, so that any hit takes rank 1; at rank 1 a name with a letter beyond the font.
        stored = [(9 - r, "J\u00fcRGEN" if r == 0 else "LOW") for r in range(9)]
        shown = [(9, "JUERGEN")] + stored[1:]
        first = self.start(home=home, files={"hiscore.lst": harness.table_file(stored)})
        first.answer_name_dialog(text="Mira Ek")
        harness.wait_for(lambda: os.path.exists(settings) and read(settings), what="the settings written")
        self.assertEqual(read(settings), "# Zarven 3D settings\nname = Mira Ek\n")
        self.wait_screen(harness.list_shows(shown), "\u00fc listed as UE")
        self.display.screenshot("settings-name-beyond-the-font.png")
        self.assertEqual(first.quit_by_escape(), 0)

        # Accepted as offered, the name goes with the next run's score.
        second = self.start(folder=first.folder, home=home)
        second.answer_name_dialog()
        self.wait_screen(harness.list_shows(shown), "the list at the next start")
        harness.shoot_at_start(second)
        self.wait_screen(lambda s: harness.score_line_cells(s)[:9] == [True] * 6 + [False] + [True] * 2,
                         "points on the score line")
        self.display.xdotool("key", "Escape")
        path = os.path.join(first.folder, "hiscore.lst")
        table = harness.wait_for(lambda: harness.read_table(path) != stored and harness.read_table(path),
                                 what="the table written")
        self.assertEqual(table[0][1], "MIRA EK")
        self.assertEqual(table[1:], stored[:8])  # the file keeps the name as it was typed
        self.assertEqual(second.quit_by_escape(), 0)
        self.assertEqual(read(settings), "# Zarven 3D settings\nname = Mira Ek\n")
        # Two quiet runs: two empty logs.
        self.assertEqual((read(os.path.join(home, LOG)), read(os.path.join(home, LOG + ".old"))), ("", ""))

    def test_a_malformed_settings_file_starts_the_game_with_one_line_naming_it(self):
        home = self.home()
        settings = os.path.join(home, SETTINGS)
        kept = "# mine\nmuted = maybe\nscreen = window\nwindow = 800x600\nvolume = 7\n"
        write(settings, kept.encode())
        first = self.start(home=home)
        first.answer_name_dialog(size=(800, 600))  # the window the settings keep
        harness.wait_for(lambda: "name" in read(settings), what="the name remembered")
        self.assertEqual(read(settings), kept + "name = Noname\n")  # every other line as it was
        self.assertEqual(first.quit_by_escape(), 0)
        first_lines = first.stderr_text()
        self.assertEqual(first_lines.splitlines(), [
            f'Zarven 3D: {settings}: line 2: muted is "yes" or "no", not "maybe"; "no" is used'])

        # Another fault; --window wins over the settings' window.
        write(settings, b"screen = window\nwindow = 800x600\nname = J\xfcrgen\n")
        second = self.start(home=home, args=["--window", "640x480"])
        second.answer_name_dialog(size=(640, 480))
        self.assertEqual(second.quit_by_escape(), 0)
        second_lines = second.stderr_text()
        self.assertEqual(second_lines.splitlines(), [
            f"Zarven 3D: {settings}: line 3: the name is not one line of UTF-8 text; no name is remembered"])
        self.assertEqual(read(settings), "screen = window\nwindow = 800x600\nname = Noname\n")

        # The log holds this run's lines, the previous run's beside it.
        self.assertEqual(read(os.path.join(home, LOG)), second_lines)
        self.assertEqual(read(os.path.join(home, LOG + ".old")), first_lines)


class SwitchesKept(harness.GameTestCase):
    def setUp(self):
        self.display = harness.VirtualDisplay(1280, 1024)  # a window of the default size is smaller
        self.addCleanup(self.display.close)

    def test_a_window_and_mute_switched_on_are_where_the_next_run_starts(self):
        home = tempfile.mkdtemp(prefix="zarven-home-")
        self.addCleanup(shutil.rmtree, home, True)
        settings = os.path.join(home, SETTINGS)
        first = self.start(home=home)
        window = first.answer_name_dialog()
        self.display.xdotool("key", "F11")
        harness.wait_for(lambda: first.window_size(window) == (1024, 768), what="the default window after F11")
        self.display.xdotool("key", "m")
        harness.wait_for(lambda: "muted = yes" in read(settings), what="mute kept")
        self.assertEqual(read(settings),
                         "# Zarven 3D settings\nname = Noname\nscreen = window\nwindow = 1024x768\nmuted = yes\n")
        self.assertEqual(first.quit_by_escape(), 0)

        output = os.path.join(home, "output.raw")
        second = self.start(home=home, extra_env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": output})
        second.answer_name_dialog(size=(1024, 768))  # in the kept window
        start = os.path.getsize(output)  # the music has been playing since before the dialog
        harness.wait_for(lambda: os.path.getsize(output) >= start + 44100 * 4 * 2, what="2 s of sound output")
        with open(output, "rb") as f:
            data = f.read()
        self.assertEqual(data.count(0), len(data), "the music is muted from the start")
        self.assertEqual(second.quit_by_escape(), 0)


if __name__ == "__main__":
    unittest.main()
