"""The high-score table across two runs in one folder: a name typed into the name dialog goes,
upper-cased, with the score of a game into "hiscore.lst", and the next start of the program
lists the entry on screen."""

import os
import unittest

import harness

# A table of low scores, so that any hit takes rank 1.
LOW = [(9 - r, "LOW") for r in range(9)]


class HighScores(harness.GameTestCase):
    def test_typed_name_and_score_reach_the_file_and_the_next_runs_list(self):
        first = self.start(files={"hiscore.lst": harness.table_file(LOW)})
        first.answer_name_dialog(text="Ace of mars")
        self.wait_screen(harness.banner_shown, "the banner")
        self.wait_screen(harness.list_shows(LOW), "the list read from the file")
        self.display.screenshot("hiscores-before.png")

        harness.shoot_at_start(first)
        # The score line shows the points at the next timer tick: a second digit of the score.
        self.wait_screen(lambda s: harness.score_line_cells(s)[:9] == [True] * 6 + [False] + [True] * 2,
                         "points on the score line")
        self.display.xdotool("key", "Escape")
        self.wait_screen(harness.banner_shown, "the banner after Escape")

        path = os.path.join(first.folder, "hiscore.lst")
        table = harness.wait_for(lambda: harness.read_table(path) != LOW and harness.read_table(path),
                                 what="the table written")
        score = table[0][0]
        self.assertEqual(table, [(score, "ACE OF MARS")] + LOW[:8])
        self.assertGreaterEqual(score, 10)
        self.assertEqual(score % 10, 0)
        self.wait_screen(harness.list_shows(table), "the list with the new entry after the game")
        self.display.screenshot("hiscores-after-game.png")

        # Escape was held when the game ended: release it, press again, the program ends.
        self.assertEqual(first.quit_by_escape(), 0)

        second = self.start(folder=first.folder)
        second.answer_name_dialog()
        self.wait_screen(harness.list_shows(table), "the list with the new entry at the next start")
        self.display.screenshot("hiscores-next-start.png")
        self.assertEqual(second.quit_by_escape(), 0)


if __name__ == "__main__":
    unittest.main()
