"""What the program plays, captured with SDL's disk audio driver: the music from start-up on, a
short piece that starts again after its end, silent clicks between games, the shot's sound
during a game, and M, which silences both and brings them back.

The disk driver writes the mixer's output (signed 16-bit little-endian stereo at 44100 Hz) to
a file, roughly in real time; on a busy machine it falls behind the clock. Each check takes the
file's size when something happens and looks only at what is written after it, and it measures
time within the file, in samples, never on the clock."""

import array
import os
import shutil
import struct
import sys
import tempfile
import unittest

import harness

RATE, FRAME = 44100, 4  # frames a second; bytes a frame (two 16-bit channels)
WINDOW = RATE // 100  # frames in 10 ms


class Capture:
    """The sound output file, as the program writes it."""

    def __init__(self, path):
        self.path = path

    def size(self):
        """Bytes written so far, in whole frames."""
        try:
            return os.path.getsize(self.path) // FRAME * FRAME
        except FileNotFoundError:
            return 0

    def read(self, start, end):
        with open(self.path, "rb") as f:
            f.seek(start)
            data = f.read(end - start)
        samples = array.array("h")
        samples.frombytes(data[:len(data) // FRAME * FRAME])
        if sys.byteorder == "big":
            samples.byteswap()
        return samples

    def after(self, start, seconds, timeout=60):
        """The samples of `seconds` of output from byte `start` on, once they are written."""
        end = start + int(seconds * RATE) * FRAME
        harness.wait_for(lambda: self.size() >= end, timeout=timeout, what=f"{seconds} s of sound output")
        return self.read(start, end)

    def first_sound(self, start, timeout=60):
        """The byte offset of the first non-zero sample written after `start`."""
        def find():
            samples = self.read(start, self.size())
            at = next((i for i, s in enumerate(samples) if s), None)
            return None if at is None else start + at // 2 * FRAME
        return harness.wait_for(find, timeout=timeout, step=0.2, what="a sound")


def levels(samples):
    """The peak level of every 10 ms of output, both channels together."""
    step = WINDOW * 2
    return [max(map(abs, samples[i:i + step])) for i in range(0, len(samples) - step + 1, step)]


def note_starts(level, quiet=20):
    """The 10 ms windows in which a note starts: sound after at least `quiet` windows of near
    silence, loud within the next few windows."""
    peak = max(level)
    hush, loud = peak / 50, peak / 4
    return [i for i in range(quiet, len(level))
            if level[i] >= hush and max(level[i - quiet:i]) < hush and max(level[i:i + 5]) > loud]


PIECE_SECONDS = 1.0  # the length of one_note_piece()


def one_note_piece():
    """A MIDI piece of exactly 1 s: one piano note at its very start, 0.2 s long, then rest."""
    def delta(ticks):
        out = [ticks & 0x7F]
        while ticks > 0x7F:
            ticks >>= 7
            out.append(0x80 | (ticks & 0x7F))
        return bytes(reversed(out))
    events = (delta(0) + b"\xff\x51\x03" + (500000).to_bytes(3, "big")  # 120 quarters a minute
              + delta(0) + bytes([0xC0, 0])  # piano
              + delta(0) + bytes([0x90, 72, 127])
              + delta(192) + bytes([0x80, 72, 64])
              + delta(960 - 192) + b"\xff\x2f\x00")  # 960 ticks of 480 a quarter: 1 s
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480)
            + b"MTrk" + struct.pack(">I", len(events)) + events)


def shot_seconds():
    """The playing time of the shot sound, from its file's header."""
    with open(os.path.join(harness.DATA_DIR, "launch.wav"), "rb") as f:
        data = f.read()
    channels, rate, _, block = struct.unpack_from("<HIIH", data, 22)
    at = 12
    while data[at:at + 4] != b"data":
        at += 8 + struct.unpack_from("<I", data, at + 4)[0]
    return struct.unpack_from("<I", data, at + 4)[0] / block / rate


class Sound(unittest.TestCase):
    def setUp(self):
        self.display = harness.VirtualDisplay()
        self.addCleanup(self.display.close)

    def start(self, **kw):
        folder = tempfile.mkdtemp(prefix="zarven-sound-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        capture = Capture(os.path.join(folder, "output.raw"))
        game = harness.Game(self.display, extra_env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": capture.path},
                            **kw)
        self.addCleanup(game.close)
        return capture, game

    def wait_banner(self, shown):
        harness.wait_screen(self.display, lambda s: harness.banner_shown(s) == shown,
                            "the banner" if shown else "the banner to go")

    def assert_no_error_box(self, game):
        self.assertEqual([w for w in game.windows("^Zarven 3D$")
                          if game.window_size(w) != (self.display.width, self.display.height)], [], "an error box")

    def click_silently(self, capture, game, what):
        """A click that starts a game: nothing is heard up to a second after it took effect."""
        start = capture.size()
        game.click(512, 300)
        self.wait_banner(False)
        taken = capture.size()  # the click has been handled by now
        samples = capture.after(start, (taken - start) / (RATE * FRAME) + 1.0)
        self.assertEqual(max(map(abs, samples)), 0, what)

    def test_music_plays_from_start_up_on(self):
        capture, game = self.start()
        game.name_dialog()
        level = levels(capture.after(capture.size(), 2.0))
        self.assertTrue(game.windows("^Namen eingeben$"), "the name dialog is still open")
        heard = [l for l in level if l > 300]
        self.assertGreater(len(heard), len(level) // 2, f"music while the name dialog is open: {level}")

        game.answer_name_dialog()
        self.wait_banner(True)
        self.assertGreater(max(levels(capture.after(capture.size(), 1.0))), 300, "music on the idle screen")

        self.assertEqual(game.quit_by_escape(), 0)

    def test_a_short_piece_starts_again_after_its_end(self):
        capture, game = self.start(files={"DB2.mid": one_note_piece()})
        game.name_dialog()
        self.check_repeats(capture, "while the name dialog is open")

        game.answer_name_dialog()
        self.wait_banner(True)
        game.click(512, 300)
        self.wait_banner(False)
        self.check_repeats(capture, "during a game")

    def check_repeats(self, capture, when, count=4):
        """Waits for the piece's note to start `count` times in the output written from now on,
        then judges the output between those starts."""
        begin = capture.size()

        def starts():
            level = levels(capture.read(begin, capture.size()))
            found = note_starts(level) if any(level) else []
            # The last start counts once the piece it begins has been written whole.
            return (level, found) if len(found) >= count and len(level) - found[count - 1] > 100 else None

        level, starts = harness.wait_for(starts, step=0.2, what=f"the piece's note to start {count} times {when}")
        starts = starts[:count]
        # Each return comes after the whole piece before it has played, measured in the output
        # itself (10 ms windows, and the mixer starts a piece with its next buffer). How soon
        # after depends on the game's frames: it looks at the music once a frame.
        gaps = [(b - a) / 100 for a, b in zip(starts, starts[1:])]
        self.assertTrue(all(gap >= PIECE_SECONDS - 0.03 for gap in gaps),
                        f"the 1 s piece starts again before its end {when}, after (s of output): {gaps}")
        # Every return plays the piece from its very beginning, the note on its first tick
        # included: the note fades out by itself, and where a restart cuts it off it sounds
        # again right after.
        # (The music watch restarts a finished piece on two successive frames; a synthesizer
        # restarted twice so quickly drops the notes on the first tick.)
        peak = max(level)
        for start in starts:
            for cut in range(start, min(start + 40, len(level) - 31)):
                if level[cut] > peak / 4 and level[cut + 1] < level[cut] / 10:
                    self.assertGreater(max(level[cut + 1:cut + 31]), peak / 4,
                                       f"the note starting at {start / 100:.2f} s {when} is cut off after "
                                       f"{(cut + 1 - start) * 10} ms for good: {level[start:cut + 31]}")

    def silent_from_now(self, capture, what, seconds=0.5):
        """Waits until the newest `seconds` of output are silent, and returns where they end."""
        def newest_silent():
            end = capture.size()
            start = end - int(seconds * RATE) * FRAME
            return end if start > 0 and max(map(abs, capture.read(start, end))) == 0 else None
        return harness.wait_for(newest_silent, step=0.1, what=what)

    def test_m_mutes_the_music_and_the_shot_at_once_and_unmutes_them(self):
        capture, game = self.start()
        game.answer_name_dialog()
        self.wait_banner(True)
        self.assertGreater(max(levels(capture.after(capture.size(), 1.0))), 300, "music before M")
        self.display.xdotool("key", "m")
        silent = self.silent_from_now(capture, "silence after M")
        # Silent from then on: the music's notes go on unheard, and a shot is not heard either.
        game.click(512, 300)
        self.wait_banner(False)
        game.click(512, 300)
        self.display.wait_frames(game.window)  # the click is handled before the frames after it
        shot = capture.size()  # the shot has started by this point of the output
        heard = capture.after(silent, (shot - silent) / (RATE * FRAME) + shot_seconds() + 1.0)
        self.assertEqual(max(map(abs, heard)), 0, "silence while muted, a shot included")
        self.display.xdotool("key", "m")
        self.assertGreater(max(levels(capture.after(capture.first_sound(capture.size()), 1.0))), 300,
                           "music again after the second M")
        self.display.xdotool("key", "Escape")
        self.wait_banner(True)
        self.assertEqual(game.quit_by_escape(), 0)

    def test_without_music_only_shots_are_heard(self):
        capture, game = self.start(omit=["DB2.mid"])
        game.answer_name_dialog()
        self.wait_banner(True)
        self.assert_no_error_box(game)
        self.assertEqual(max(map(abs, capture.read(0, capture.size()))), 0, "silence without the music file")

        self.click_silently(capture, game, "the click that starts the first game")

        # A click during the game plays the shot sound once, whole.
        start = capture.size()
        game.click(512, 300)
        begin = capture.first_sound(start)
        samples = capture.after(begin, shot_seconds() + 1.0)
        last = max(i for i, s in enumerate(samples) if s) // 2
        self.assertAlmostEqual(last / RATE, shot_seconds(), delta=0.05, msg="the shot's sound, as long as its file")

        self.display.xdotool("key", "Escape")
        self.wait_banner(True)
        self.click_silently(capture, game, "the click that starts the next game")
        self.assert_no_error_box(game)

        self.display.xdotool("key", "Escape")
        self.wait_banner(True)
        self.assertEqual(game.quit_by_escape(), 0)


if __name__ == "__main__":
    unittest.main()
