"""Whole games with the real program: the name dialog, starting, the score line, steering,
a shot that strikes an enemy, the two ways a game ends, the high-score file, and quitting."""

import os
import struct
import unittest

import harness

# The score line's layout on a 1024 x 768 screen: laid out at (75, 25) for 1024 x 786.
LINE_X, LINE_Y, LINE_SY = 75.0, 768 * 25 / 786, 768 / 786
PITCH, CELL = 31, 29


def is_gold(p):
    return p[0] - p[2] > 30


def cells_drawn(screen, x0, y0, sx, sy, count):
    """For each of `count` character cells of a head-up text: whether any of its pixels is gold."""
    drawn = []
    for i in range(count):
        left, top = int(x0 + PITCH * i * sx) + 2, int(y0) + 2
        right, bottom = int(x0 + (PITCH * i + CELL) * sx) - 2, int(y0 + CELL * sy) - 2
        drawn.append(any(is_gold(screen.pixel(x, y)) for y in range(top, bottom, 2) for x in range(left, right, 2)))
    return drawn


def occupancy(text):
    return [32 < ord(ch) <= 90 for ch in text]


def score_line_cells(screen, count=24):
    return cells_drawn(screen, LINE_X, LINE_Y, 1.0, LINE_SY, count)


def banner_shown(screen):
    # "MELVOR" at (50, 100) x 1.5 for 1024 x 786: its first cell lies around (50..93, 97..140)
    return any(is_gold(screen.pixel(x, y)) for y in range(100, 136, 2) for x in range(52, 92, 2))


def start_squadron():
    """Where the enemies stand before the first game: the program's random source is fixed, so
    every start builds the same squadron (master first, then 25 proxies: size, x, z, heading)."""
    state = 0

    def draw():
        nonlocal state
        state = (state * 134775813 + 1) % 2 ** 32
        return state

    def random_int(n):
        return (draw() * n) >> 32

    random_int(360)  # the master's heading
    enemies = [(0.0, 34.0, 0.0)]
    for _ in range(25):
        draw()  # size
        x, z = random_int(1024) - 512, random_int(1024) - 512
        random_int(360)
        enemies.append((float(x), 34.0, float(z)))
    return enemies


def on_start_screen(point):
    """The pixel at which a world point appears in the view before the first game (camera at
    (0, 23, 25) looking at the rig at (0, 8, 0)), with its depth; None when out of view."""
    def norm(v):
        length = sum(a * a for a in v) ** 0.5
        return [a / length for a in v]
    eye = (0.0, 23.0, 25.0)
    forward = norm([0.0, -15.0, -25.0])
    right = norm([forward[1] * 0 - forward[2] * 1, forward[2] * 0 - forward[0] * 0, forward[0] * 1 - forward[1] * 0])
    up = [right[1] * forward[2] - right[2] * forward[1], right[2] * forward[0] - right[0] * forward[2],
          right[0] * forward[1] - right[1] * forward[0]]
    d = [p - e for p, e in zip(point, eye)]
    depth = sum(a * b for a, b in zip(d, forward))
    near = 100 * 96 / (25.4 * 1024)
    if depth <= near:
        return None
    x = 512 + sum(a * b for a, b in zip(d, right)) / depth * near * 1024
    y = 384 - sum(a * b for a, b in zip(d, up)) / depth * near * 1024
    return (round(x), round(y), depth) if 0 <= x < 1024 and 0 <= y < 768 else None


def enemy_targets(screen):
    """Start-up enemies in view, nearest first, that show against the sky and lie clear of the
    banner and the high-score list."""
    targets = []
    for enemy in start_squadron():
        seen = on_start_screen(enemy)
        if seen is None:
            continue
        x, y, depth = seen
        under_text = (40 <= x <= 800 and 90 <= y <= 150) or (x <= 640 and 190 <= y <= 620)
        r, _, b = screen.pixel(x, y)
        if not under_text and b - r < 40:  # not the sky's blue: the enemy itself
            targets.append((depth, x, y))
    return [(x, y) for _, x, y in sorted(targets)]


def read_table(path):
    with open(path, "rb") as f:
        data = f.read()
    entries = []
    for r in range(9):
        score, length = struct.unpack_from("<iB", data, 28 * r)
        entries.append((score, data[28 * r + 5: 28 * r + 5 + min(length, 20)].decode("cp1252")))
    return entries


def table_file(entries):
    data = b""
    for score, name in entries:
        raw = name.encode("cp1252")
        data += struct.pack("<iB", score, len(raw)) + raw.ljust(20, b"\0") + b"\0\0\0"
    return data


class Games(unittest.TestCase):
    def setUp(self):
        self.display = harness.VirtualDisplay()
        self.addCleanup(self.display.close)

    def start(self, **kw):
        game = harness.Game(self.display, **kw)
        self.addCleanup(game.close)
        return game

    def answer_dialog(self, game, keys=("Return",), text=None):
        dialog = harness.wait_for(lambda: (game.check_alive(), game.windows("^Namen eingeben$"))[1],
                                  what="the name dialog")[0]
        self.assertFalse([w for w in game.windows("^Zarven 3D$")
                          if game.window_size(w) == (1024, 768)], "the main window shows only after the dialog")
        self.display.xdotool("windowfocus", "--sync", dialog, check=False)
        if text is not None:
            self.display.xdotool("key", "Tab", "ctrl+a", "BackSpace")
            self.display.xdotool("type", text)
        for key in keys:
            self.display.xdotool("key", key)
        return game.main_window()

    def wait_screen(self, condition, what, timeout=60):
        return harness.wait_for(lambda: (lambda s: s if condition(s) else None)(self.display.screenshot()),
                                timeout=timeout, step=0.2, what=what)

    def test_a_game_that_scores_ends_by_escape_and_enters_the_table(self):
        # A table of low scores, so that any hit enters it.
        low = [(9 - r, "LOW") for r in range(9)]
        game = self.start(files={"hiscore.lst": table_file(low)})
        self.answer_dialog(game)
        self.wait_screen(banner_shown, "the banner")
        self.display.screenshot("idle.png")

        # Enemies stand still between games. Two clicks in one pass of the event loop: the first
        # starts a game, the second shoots at an enemy before anything has moved.
        targets = enemy_targets(self.display.screenshot())
        self.assertTrue(targets, "an enemy in view at start-up")
        x, y = targets[0]
        self.display.xdotool("mousemove", "--sync", str(x), str(y))
        self.display.xdotool("click", "--repeat", "2", "--delay", "1", "1")
        self.display.screenshot("shot.png")
        # The score line shows the points at the next timer tick: a second digit of the score.
        self.wait_screen(lambda s: score_line_cells(s)[:5] == [True] * 5, "the score line")
        self.wait_screen(lambda s: score_line_cells(s)[8], "points", timeout=5)
        self.display.xdotool("key", "Escape")
        self.wait_screen(banner_shown, "the banner after Escape")
        self.display.screenshot("after-game.png")

        path = os.path.join(game.folder, "hiscore.lst")
        table = harness.wait_for(lambda: read_table(path) != low and read_table(path), what="the table written")
        entered = [e for e in table if e[1] == "NONAME"]
        self.assertEqual(len(entered), 1, table)
        self.assertGreaterEqual(entered[0][0], 10)
        self.assertEqual(entered[0][0] % 10, 0)

        # Escape was held when the game ended: release it, press again, the program ends.
        self.display.xdotool("key", "Escape")
        self.assertEqual(game.wait_exit(), 0)

    def test_start_score_line_steering_and_quit(self):
        game = self.start()
        self.answer_dialog(game)
        idle = self.wait_screen(banner_shown, "the banner")
        self.assertFalse(any(score_line_cells(idle)), "no score line before the first game")

        game.click(512, 400)
        self.wait_screen(lambda s: not banner_shown(s), "the banner to go")
        screen = self.wait_screen(lambda s: any(score_line_cells(s)), "the first score line")
        self.display.screenshot("game.png")
        self.assertEqual(score_line_cells(screen)[:18], occupancy("SCORE: 0 TIME: 180"))

        # With the pointer at the left edge the view turns: the picture keeps changing.
        self.display.xdotool("mousemove", "--sync", "3", "384")
        first = self.display.screenshot("turning-1.png")
        later = self.wait_screen(lambda s: sum(abs(a - b) for a, b in zip(s.rgb[::97], first.rgb[::97])) >
                                 len(first.rgb[::97]) * 8, "the view to turn")
        self.display.screenshot("turning-2.png")
        self.assertTrue(later)

        self.display.xdotool("key", "Escape")
        self.wait_screen(banner_shown, "the banner after Escape")
        self.assertIsNone(game.proc.poll(), "Escape that ends a game does not quit")
        self.display.xdotool("key", "Escape")
        self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
