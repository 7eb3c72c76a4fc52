"""Whole games with the real program: the name dialog, starting, the score line, steering,
a shot that strikes an enemy, the two ways a game ends, the high-score file, and quitting."""

import os
import time
import unittest

import harness
from harness import banner_shown, occupancy, read_table, score_line, score_line_cells, table_file


class Games(harness.GameTestCase):
    def answer_dialog(self, game, keys=("Return",), text=None):
        game.name_dialog()
        self.assertFalse([w for w in game.windows("^Zarven 3D$")
                          if game.window_size(w) == (1024, 768)], "the main window shows only after the dialog")
        return game.answer_name_dialog(keys, text)

    def test_a_game_that_scores_ends_by_escape_and_enters_the_table(self):
        # A table of low scores, so that any hit enters it.
        low = [(9 - r, "LOW") for r in range(9)]
        # The GL calls are checked on the way: a debug context reports any error on stderr.
        game = self.start(files={"hiscore.lst": table_file(low)}, extra_env={"ZARVEN_GL_DEBUG": "1"})
        self.answer_dialog(game)
        self.wait_screen(banner_shown, "the banner")
        self.display.screenshot("idle.png")

        # Enemies stand still between games. The click that starts a game, a shot at an enemy
        # this screen shows and Escape are handled in one pass of the event loop: the game ends
        # in its first frame, with the enemy struck, and between games everything stays as it
        # is, the bolt included, from the player's position to the enemy.
        harness.shoot_at_start(game, keys=["Escape"])
        self.wait_screen(lambda s: banner_shown(s) and harness.bolt_pixels(s) > 20,
                         "the banner after Escape, and the lightning bolt")
        self.display.screenshot("shot.png")

        path = os.path.join(game.folder, "hiscore.lst")
        table = harness.wait_for(lambda: read_table(path) != low and read_table(path), what="the table written")
        entered = [e for e in table if e[1] == "NONAME"]
        self.assertEqual(len(entered), 1, table)
        self.assertGreaterEqual(entered[0][0], 10)
        self.assertEqual(entered[0][0] % 10, 0)

        # Escape was held when the game ended: release it, press again, the program ends.
        self.assertEqual(game.quit_by_escape(), 0)
        self.assertEqual([line for line in game.stderr_lines() if "GL debug message" in line], [])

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

        # The view moves on during a game, here turning with the pointer at the left edge: the
        # picture keeps changing. (Forward flight alone changes it as much, and no measure of the
        # picture tells the two apart reliably; which way each pointer zone steers is checked on
        # the window's own handlers, FlightTest.)
        self.display.xdotool("mousemove", "--sync", "3", "384")
        first = self.display.screenshot("turning-1.png")
        self.wait_screen(lambda s: sum(abs(a - b) for a, b in zip(s.rgb[::97], first.rgb[::97])) >
                         len(first.rgb[::97]) * 8, "the view to move")
        self.display.screenshot("turning-2.png")

        self.display.xdotool("key", "Escape")
        self.wait_screen(banner_shown, "the banner after Escape")
        self.assertIsNone(game.proc.poll(), "Escape that ends a game does not quit")
        self.assertEqual(game.quit_by_escape(), 0)


class TimeoutEnd(harness.GameTestCase):
    def test_a_game_ends_by_itself_after_180_seconds(self):
        # The real 180 seconds: the program reads no setting that could shorten them.
        game = self.start()
        game.answer_name_dialog()
        self.wait_screen(banner_shown, "the banner")
        # The game clock reads the monotonic clock, as time.monotonic() does: the game starts
        # after this reading and has ended before the banner is seen again.
        clicked = time.monotonic()
        game.click(512, 400)
        self.wait_screen(lambda s: not banner_shown(s), "the game to start")
        screen = self.wait_screen(banner_shown, "the banner after the game's time", timeout=240)
        length = time.monotonic() - clicked
        self.display.screenshot("after-timeout.png")
        # The last line stays: remaining time 0 (or below after a late tick). It bounds the
        # game's length from above by the game's own clock; the time this test took to see the
        # banner again says nothing more (on a busy machine its screenshots are slow).
        self.assertIn(score_line(screen), ("SCORE: 0 TIME: 0", "SCORE: 0 TIME: -1"))
        self.assertGreater(length, 179.99, "the game lasts 180 seconds")
        self.assertIsNone(game.proc.poll(), "the end of a game does not quit")
        self.assertEqual(game.quit_by_escape(), 0)  # Escape was not latched by the timeout: it quits


if __name__ == "__main__":
    unittest.main()
