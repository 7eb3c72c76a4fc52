"""The player's keys beside the game's rules: a pause (P, the Pause key, losing the focus), and
switching between full screen and a window (F11, Alt+Enter); and the full screen in front of
other programs only while it has the focus."""

import os
import queue
import subprocess
import threading
import time
import unittest

import harness
from harness import FULL_SCREEN, banner_shown, hud_cells, occupancy, score_line

def pause_title(screen, view=FULL_SCREEN):
    return harness.title_word(screen, view)


def remaining(screen):
    """The seconds left that the score line shows, or None while it shows none."""
    words = score_line(screen).split()
    return int(words[-1]) if len(words) == 4 and words[2] == "TIME:" and words[-1].lstrip("-").isdigit() else None


def other_program(test):
    """Another program's window on the test's display, and its id."""
    other = subprocess.Popen(["xmessage", "-geometry", "300x80+20+600", "another program"],
                             env=test.display.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    test.addCleanup(lambda: (other.kill(), other.wait()))
    return harness.wait_for(lambda: test.display.xdotool("search", "--onlyvisible", "--name", "^xmessage$",
                                                         check=False).split(), what="the other program")[0]


class Pause(harness.GameTestCase):
    def start_game(self):
        game = self.start()
        game.answer_name_dialog()
        self.wait_screen(banner_shown, "the banner")
        game.click(512, 400)
        self.wait_screen(lambda s: remaining(s) is not None, "the score line of a running game")
        return game

    def test_another_program_holding_the_focus_for_10_s_pauses_the_game(self):
        game = self.start_game()
        self.display.xdotool("windowfocus", "--sync", other_program(self))
        # The score line shows the time left as the pause began.
        paused = self.wait_screen(lambda s: pause_title(s) == "PAUSED", "the pause notice")
        before = remaining(paused)
        time.sleep(10)  # the other program holds the focus for 10 s: what this test is about
        after_10s = self.display.screenshot("paused-after-10s.png")
        self.assertEqual(pause_title(after_10s), "PAUSED")
        self.assertEqual(after_10s.rgb, paused.rgb, "the view, the enemies and the bolt stand still")

        # Back in the game: the click resumes it, and its clock goes on from where it stood. P
        # right after the click pauses it again in the same pass of the event loop (the program
        # is stopped while both are sent), and the score line shows the time left then.
        with harness.Stopped(game.proc):
            self.display.xdotool("windowfocus", "--sync", game.window)
            self.display.xdotool("mousemove", "512", "400", "click", "1", "getmouselocation")
            self.display.xdotool("key", "p", "getmouselocation")
        self.display.wait_frames(game.window)  # drawn after both were handled
        again = self.display.screenshot("paused-again.png")
        self.assertEqual(pause_title(again), "PAUSED")
        print(f"remaining time: {before} s as the pause began, {remaining(again)} s after 10 s away and resuming")
        self.assertLessEqual(before - remaining(again), 1, "the clock stood still while the game was paused")
        self.display.xdotool("key", "p")
        self.wait_screen(lambda s: pause_title(s) != "PAUSED", "the game going on")
        self.display.xdotool("key", "Escape")
        self.wait_screen(banner_shown, "the banner after Escape")
        self.assertEqual(game.quit_by_escape(), 0)

    def test_p_pauses_and_resumes_and_the_click_that_resumes_fires_no_bolt(self):
        game = self.start()
        game.answer_name_dialog()
        idle = self.wait_screen(banner_shown, "the banner")
        # As in a scoring game (test_game): the start, P and a click on an enemy this screen
        # shows are handled in one pass of the event loop, before anything moves. The click
        # only resumes: no strike, no score, no bolt.
        target = harness.enemy_targets(idle)[0]
        with harness.Stopped(game.proc):
            self.display.xdotool("mousemove", "--sync", str(target[0]), str(target[1]), "click", "1",
                                 "getmouselocation")
            self.display.xdotool("key", "p", "getmouselocation")
            self.display.xdotool("click", "1", "getmouselocation")
        screen = self.wait_screen(lambda s: remaining(s) is not None, "the score line")
        self.display.screenshot("resumed-by-a-click.png")
        self.assertEqual(score_line(screen).split()[1], "0", "no strike")
        self.assertNotEqual(pause_title(screen), "PAUSED")
        # A bolt shows well over 20 of its white core's pixels against the sky (test_game).
        self.assertLessEqual(harness.bolt_pixels(screen), 20, "no bolt")

        self.display.xdotool("key", "p")
        self.wait_screen(lambda s: pause_title(s) == "PAUSED", "the pause notice after P")
        self.display.xdotool("key", "Pause")
        self.wait_screen(lambda s: pause_title(s) != "PAUSED" and remaining(s) is not None,
                         "the game going on after the Pause key")
        self.display.xdotool("key", "Pause")
        self.wait_screen(lambda s: pause_title(s) == "PAUSED", "the pause notice after the Pause key")
        # Escape still ends a paused game.
        self.display.xdotool("key", "Escape")
        self.wait_screen(banner_shown, "the banner after Escape")
        self.assertEqual(game.quit_by_escape(), 0)


BANNER = "MELVOR ZARVEN 3D"


def banner_in(view):
    """The title banner, laid out for a view of that place and size."""
    def check(screen):
        return hud_cells(screen, view, 50, 100, 1.5, 1.5, len(BANNER)) == occupancy(BANNER)
    return check


class FullScreenSwitch(harness.GameTestCase):
    def window_view(self, game, window):
        x, y = game.window_place(window)
        w, h = game.window_size(window)
        return (x, y, w, h)

    def test_f11_and_alt_enter_switch_both_ways_and_lay_the_display_out_again(self):
        game = self.start(args=["--window", "640x480"])
        window = game.answer_name_dialog(size=(640, 480))
        self.wait_screen(banner_in(self.window_view(game, window)), "the banner laid out for the window")
        for key in ("F11", "alt+Return"):
            self.display.xdotool("key", key)
            harness.wait_for(lambda: game.window_size(window) == (1024, 768), what=f"full screen after {key}")
            self.wait_screen(banner_in(FULL_SCREEN), f"the banner laid out for the full screen after {key}")
            self.display.xdotool("key", key)
            harness.wait_for(lambda: game.window_size(window) == (640, 480), what=f"the window after {key}")
            self.wait_screen(banner_in(self.window_view(game, window)),
                             f"the banner laid out for the window again after {key}")
        # During a game too.
        game.click(*[a + b // 2 for a, b in zip(game.window_place(window), (640, 480))])
        self.wait_screen(lambda s: not banner_in(self.window_view(game, window))(s), "the game to start")
        self.display.xdotool("key", "F11")
        harness.wait_for(lambda: game.window_size(window) == (1024, 768), what="full screen during a game")
        screen = self.wait_screen(lambda s: remaining(s) is not None, "the score line in full screen")
        self.display.screenshot("full-screen-during-a-game.png")
        self.assertIsNotNone(remaining(screen))
        self.display.xdotool("key", "Escape")
        self.wait_screen(banner_in(FULL_SCREEN), "the banner after Escape")
        self.assertEqual(game.quit_by_escape(), 0)


class StayOnTop(harness.GameTestCase):
    """What the game asks of the window manager: the virtual display has none, so the requests
    themselves are watched, as a window manager receives them."""

    def watch_requests(self):
        watcher = subprocess.Popen([os.environ["ZARVEN_WM_STATE_WATCH"]], env=self.display.env(),
                                   stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (watcher.kill(), watcher.wait(), watcher.stdout.close()))
        lines = queue.Queue()
        threading.Thread(target=lambda: [lines.put(line.split()) for line in watcher.stdout], daemon=True).start()
        self.assertEqual(lines.get(timeout=60), ["ready"])
        return lines

    def test_the_full_screen_leaves_the_top_when_another_program_has_the_focus(self):
        requests = self.watch_requests()
        game = self.start()
        window = game.answer_name_dialog()
        self.wait_screen(banner_shown, "the banner")
        above = "_NET_WM_STATE_ABOVE"

        def next_request_for(window, action):
            def found():
                try:
                    request = requests.get_nowait()
                except queue.Empty:
                    return None
                return request == [str(int(window)), action, above] or None
            harness.wait_for(found, what=f"a request to {action} {above}")

        # (It was asked for in front as it started with the focus; such requests are passed over.)
        self.display.xdotool("windowfocus", "--sync", other_program(self))
        next_request_for(window, "remove")
        self.display.xdotool("windowfocus", "--sync", window)
        next_request_for(window, "add")
        self.assertEqual(game.quit_by_escape(), 0)


if __name__ == "__main__":
    unittest.main()
