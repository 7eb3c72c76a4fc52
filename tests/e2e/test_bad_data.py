"""Damaged data files, one at a time: each of the seven files missing, empty, cut short and
garbled, and a high-score file that is empty, short, garbage or a folder. A damaged picture or
mesh is reported in one error box that names the file; a damaged music or sound file only
silences it (a sound file cut short plays what it still holds), through a game with shots too.
In every case the main window opens, the program lives until Escape ends it normally, and
"hiscore.lst" is left exactly as it was."""

import os
import random
import shutil
import stat
import subprocess
import tempfile
import unittest

import harness
from test_audio import FRAME, RATE, Capture, shot_seconds

PICTURES_AND_MESH = ["terrain.bmp", "snow512.jpg", "detailmap.jpg", "darkgold_font.bmp", "killer.3ds"]
SOUNDS = ["DB2.mid", "launch.wav"]
DAMAGES = ["missing", "empty", "truncated", "corrupted"]
TITLE = "^Zarven 3D$"
DIALOG = "^Namen eingeben$"
MESSAGE_PREFIX = "Zarven 3D: "


def damaged(original, how, seed):
    """The file's bytes after the damage; None when the file is to be missing."""
    if how == "missing":
        return None
    if how == "empty":
        return b""
    if how == "truncated":
        return original[:len(original) // 2]
    # The two-byte signature survives, so the reader gets past it; the rest of the header
    # (sizes, offsets, chunk lengths, segment markers) is noise.
    noise = random.Random(seed).randbytes(62)
    return original[:2] + noise + original[64:]


# A valid table unlike the defaults, present in every data-file case.
PLAYED_TABLE = harness.table_file([(9000 - 1000 * r, "PLAYER %d" % r) for r in range(9)])

# Hand-made or broken high-score files: (case, bytes, or None for a folder of that name).
HISCORE_CASES = [
    ("empty", b""),
    ("short", PLAYED_TABLE[:30]),
    # Name lengths up to 255, negative and huge scores, bytes outside the head-up font, and
    # more than the 252 bytes that are read.
    ("garbage", random.Random("hiscore.lst").randbytes(300)),
    ("a folder", None),
]


class Start(harness.Game):
    """The program from a folder of its own with every data file, after `prepare` has damaged
    some of them."""

    def __init__(self, display, prepare, extra_env=None):  # pylint: disable=super-init-not-called
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="zarven-bad-data-")
        for name in harness.DATA_FILES:
            shutil.copy(os.path.join(harness.DATA_DIR, name), self.folder)
        prepare(self.folder)
        self.home = tempfile.mkdtemp(prefix="zarven-home-")
        env = harness.program_env(display, self.home, extra_env)
        self.stderr_path = os.path.join(self.folder, "stderr.txt")
        self.stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen([harness.EXE], cwd=self.folder, env=env, stdout=subprocess.DEVNULL,
                                     stderr=self.stderr)

    def messages(self):
        """The error messages shown so far: the program repeats each box's text on stderr."""
        return [line[len(MESSAGE_PREFIX):] for line in self.stderr_text().splitlines()
                if line.startswith(MESSAGE_PREFIX)]

    def small_windows(self):
        return [w for w in self.windows(TITLE) if self.window_size(w) != (self.display.width, self.display.height)]

    def full_windows(self):
        return [w for w in self.windows(TITLE) if self.window_size(w) == (self.display.width, self.display.height)]


def snapshot(path):
    """What is at `path`: file bytes, a folder's entries, or nothing."""
    if not os.path.lexists(path):
        return ("nothing",)
    if stat.S_ISDIR(os.lstat(path).st_mode):
        return ("folder", sorted(os.listdir(path)))
    with open(path, "rb") as f:
        return ("file", f.read())


class BadData(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = harness.VirtualDisplay()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def run_case(self, prepare, expect_box_naming=None, extra_env=None, play=None):
        """Starts the program, answers what start-up shows, checks the box appeared exactly as
        expected, that the window opens and the table file is untouched, runs `play`(game) when
        given, and quits by Escape."""
        game = Start(self.display, prepare, extra_env)
        try:
            table_path = os.path.join(game.folder, "hiscore.lst")
            table_before = snapshot(table_path)

            # Start-up ends in exactly one of: an error box (later steps skipped) or the name
            # dialog (every step ran). Whichever comes first tells which way start-up went.
            def first_sign():
                game.check_alive()
                if game.small_windows():
                    return "box"
                if game.windows(DIALOG):
                    return "dialog"
                return None
            sign = harness.wait_for(first_sign, timeout=60, what="an error box or the name dialog")

            if expect_box_naming is None:
                self.assertEqual(sign, "dialog", f"unexpected error box: {game.messages()}")
                dialog = game.windows(DIALOG)[0]
                game.press_key_in(dialog, "Return")
            else:
                self.assertEqual(sign, "box", "no error box")
                box = game.small_windows()[0]
                harness.wait_for(game.messages, timeout=10, what="the box's message on stderr")
                game.press_key_in(box, "Return")

            window = game.main_window()
            # The window shows only after start-up has finished, so every box it raised has
            # been shown by now.
            messages = game.messages()
            if expect_box_naming is None:
                self.assertEqual(messages, [])
            else:
                self.assertEqual(len(messages), 1, messages)
                self.assertIn(expect_box_naming, messages[0])
                self.assertFalse(game.windows(DIALOG), "no name dialog after a failed start-up step")
            self.assertFalse(game.small_windows(), "no error box left open")
            game.check_alive()
            self.assertEqual(snapshot(table_path), table_before, "hiscore.lst while the window is open")
            if play:
                play(game)

            self.display.xdotool("windowfocus", "--sync", window, check=False)
            game.window = window
            self.assertEqual(game.quit_by_escape(timeout=60), 0, game.stderr_text())
            self.assertEqual(snapshot(table_path), table_before, "hiscore.lst after the program ended")
        finally:
            game.close()

    def test_each_data_file_missing_empty_truncated_and_corrupted(self):
        for name in PICTURES_AND_MESH + SOUNDS:
            with open(os.path.join(harness.DATA_DIR, name), "rb") as f:
                original = f.read()
            for how in DAMAGES:
                with self.subTest(file=name, damage=how):
                    content = damaged(original, how, name + how)

                    def prepare(folder, name=name, content=content):
                        with open(os.path.join(folder, "hiscore.lst"), "wb") as f:
                            f.write(PLAYED_TABLE)
                        path = os.path.join(folder, name)
                        if content is None:
                            os.remove(path)
                        else:
                            with open(path, "wb") as f:
                                f.write(content)
                    # A picture or mesh that cannot be read stops start-up with its name in the
                    # box; without music or shot sound the game plays silently.
                    self.run_case(prepare, expect_box_naming=name if name in PICTURES_AND_MESH else None)

    def test_a_game_with_shots_and_both_sound_files_damaged(self):
        originals = {}
        for name in SOUNDS:
            with open(os.path.join(harness.DATA_DIR, name), "rb") as f:
                originals[name] = f.read()
        for how in DAMAGES:
            with self.subTest(damage=how):
                folder = tempfile.mkdtemp(prefix="zarven-bad-sound-")
                self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
                capture = Capture(os.path.join(folder, "output.raw"))

                def prepare(folder, how=how):
                    for name in SOUNDS:
                        content = damaged(originals[name], how, name + how)
                        if content is None:
                            os.remove(os.path.join(folder, name))
                        else:
                            with open(os.path.join(folder, name), "wb") as f:
                                f.write(content)

                def play(game, how=how, capture=capture):
                    # A shot plays its sound before anything else: a damaged sound file must
                    # neither stop the shot nor show anything. A cut sound file still holds the
                    # first half of the sound, which is played; a cut piece of music is refused.
                    self.game_with_shots(game, capture, shots_silent=how != "truncated")
                self.run_case(prepare, extra_env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": capture.path},
                              play=play)

    def game_with_shots(self, game, capture, shots_silent):
        """Starts a game, fires three shots and ends the game by Escape. No music is heard, nor
        the shots when `shots_silent`; the program lives on and shows no box."""
        harness.wait_screen(self.display, harness.banner_shown, "the banner")
        game.click(512, 300)
        harness.wait_screen(self.display, lambda s: not harness.banner_shown(s), "a game to start")
        start = capture.size()
        self.display.xdotool("click", "--repeat", "3", "--delay", "200", "1")
        self.display.xdotool("key", "Escape")
        harness.wait_screen(self.display, harness.banner_shown, "the banner after Escape")
        # Every shot was handled before the Escape that ended the game; the last one's sound
        # would be written within its playing time after that.
        self.assertEqual(max(map(abs, capture.read(0, start)), default=0), 0, "music, or a sound on the starting click")
        end = capture.size()
        after = capture.after(start, (end - start) / (RATE * FRAME) + shot_seconds() + 0.5)
        if shots_silent:
            self.assertEqual(max(map(abs, after), default=0), 0, "the shots' sound")
        game.check_alive()
        self.assertFalse(game.small_windows(), "no error box during the game")
        self.assertEqual(game.messages(), [])

    def test_high_score_file_empty_short_garbage_or_a_folder(self):
        for case, content in HISCORE_CASES:
            with self.subTest(hiscore=case):
                def prepare(folder, content=content):
                    path = os.path.join(folder, "hiscore.lst")
                    if content is None:
                        os.mkdir(path)
                    else:
                        with open(path, "wb") as f:
                            f.write(content)
                # The table keeps its defaults where the file gives nothing, silently.
                self.run_case(prepare)


if __name__ == "__main__":
    unittest.main()
