"""The game on a Wayland desktop: weston (its x11 backend inside the test's own virtual X
server, its desktop shell with the panel, XWayland), through XWayland and with SDL's own
Wayland driver. Every check is made on the compositor's picture."""

import unittest

import harness
from harness import banner_shown, list_shows, score_line

DIALOG_FACE = (240, 240, 240)


class OnWeston(unittest.TestCase):
    def setUp(self):
        self.weston = harness.Weston()
        self.addCleanup(self.weston.close)
        self.outer = self.weston.outer

    def wait_screen(self, condition, what, timeout=60):
        return harness.wait_screen(self.outer, condition, what, timeout)

    def play_one_game(self, extra_env, name):
        game = harness.Game(self.weston, extra_env=extra_env)
        self.addCleanup(game.close)

        # The name dialog, centred on the output: around its middle lies an empty part of its
        # face. A click there, where weston shows the pointer, gives it the keyboard focus;
        # once XWayland has given it the focus, Enter answers it.
        dialog = game.name_dialog()
        alive = lambda condition: lambda s: (game.check_alive(), condition(s))[1]  # noqa: E731
        self.wait_screen(alive(lambda s: s.pixel(450, 384) == DIALOG_FACE and s.pixel(580, 384) == DIALOG_FACE),
                         "the name dialog on the output")
        self.weston.click(450, 384)
        harness.wait_for(lambda: self.weston.xdotool("getwindowfocus", check=False) == dialog,
                         what="the keyboard focus in the name dialog")
        self.outer.xdotool("key", "Return")

        # The main window covers the whole output: no panel above it, and the banner and the
        # list exactly where a 1024 x 768 full screen puts them (a window moved down or cut
        # off shows them elsewhere).
        screen = self.wait_screen(alive(lambda s: not harness.Weston.panel_shown(s) and banner_shown(s) and
                                        list_shows(harness.DEFAULT_TABLE)(s)), "the game covering the output")
        self.outer.screenshot(f"weston-{name}-idle.png")
        top = screen.pixel(512, 0)
        self.assertGreater(top[2] - top[0], 80, f"the sky at the output's top edge, got {top}")

        # A click starts a game, Escape ends it, a second Escape quits.
        self.weston.click(512, 400)
        self.wait_screen(alive(lambda s: not banner_shown(s) and score_line(s).startswith("SCORE: 0 TIME")),
                         "the game's score line")
        self.outer.screenshot(f"weston-{name}-game.png")
        self.outer.xdotool("key", "Escape")
        self.wait_screen(alive(banner_shown), "the banner after Escape")
        self.assertEqual(game.quit_by_escape(), 0)
        self.assertNotIn("No plugins found", game.stderr_text())
        return game

    def test_through_xwayland(self):
        game = self.play_one_game({}, "xwayland")
        self.assertEqual(game.stderr_lines(), [])

    def test_with_sdls_wayland_driver(self):
        game = self.play_one_game({"SDL_VIDEODRIVER": "wayland"}, "wayland")
        self.assertEqual(game.stderr_lines(), [])


if __name__ == "__main__":
    unittest.main()
