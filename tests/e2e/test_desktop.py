"""The game among other programs on a desktop: the keyboard focus, the pointer held inside
the window during a game, a graphics driver that fails, and the desktop's text scale."""

import subprocess
import unittest

import harness
from harness import banner_shown, score_line


def resources(display, text):
    """Sets the X resources (RESOURCE_MANAGER on the root window), as desktops do at login."""
    display.run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", text)


class KeyboardFocus(harness.GameTestCase):
    def test_escape_held_in_another_programs_window_leaves_the_game_running(self):
        game = self.start()
        window = game.answer_name_dialog()
        self.wait_screen(banner_shown, "the banner")
        game.click(512, 400)
        self.wait_screen(lambda s: not banner_shown(s) and score_line(s).startswith("SCORE: 0 TIME"),
                         "the game's score line")

        # Another program (xev), away from the score line, takes the keyboard focus.
        xev = subprocess.Popen(["xev", "-geometry", "120x90+880+660"], env=self.display.env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (xev.kill(), xev.wait()))
        xev_window = harness.wait_for(lambda: game.windows("^Event Tester$"), what="the other program")[0]
        self.display.xdotool("windowfocus", "--sync", xev_window)

        # Escape held there as a person holds it. The game, without the focus, is paused; it
        # draws on meanwhile, so its Escape test runs while the key is down: here in 20 frames.
        self.display.xdotool("keydown", "Escape")
        try:
            self.display.wait_frames(window, 20)
        finally:
            self.display.xdotool("keyup", "Escape")
        self.assertEqual(harness.title_word(self.display.screenshot("escape-in-another-program.png")), "PAUSED",
                         "Escape typed into another program ended the game")

        # The game goes on: back in it, a click resumes it, the timer writes a new line, and the
        # banner stays away.
        self.display.xdotool("windowfocus", "--sync", window)
        line = score_line(self.display.screenshot())
        game.click(512, 400)

        def next_line(s):
            self.assertNotEqual(harness.title_word(s), "MELVOR", "Escape typed into another program ended the game")
            return score_line(s) != line and score_line(s).startswith("SCORE")
        self.wait_screen(next_line, "the next score line")
        game.check_alive()

        # Back in the game, Escape ends it and a second press quits.
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Escape")
        self.wait_screen(banner_shown, "the banner after Escape")
        self.assertEqual(game.quit_by_escape(), 0)


class PointerConfinement(harness.GameTestCase):
    def test_the_pointer_stays_in_the_window_during_a_game_only(self):
        width, height = 800, 600
        game = self.start(args=["--window", f"{width}x{height}"])
        window = game.answer_name_dialog(size=(width, height))
        left, top = game.window_place(window)
        view = (left, top, width, height)
        banner = lambda s: harness.hud_cells(s, view, 50, 100, 1.5, 1.5, 1)[0]  # noqa: E731
        self.wait_screen(banner, "the banner")

        centre = (left + width // 2, top + height // 2)
        outside = (left + width + 60, top + height + 40)

        def pointer_after_push():
            """Where the pointer ends when a mouse, from the window's middle, moves it well past
            the window's bottom-right corner (a relative move, as a mouse makes)."""
            self.display.xdotool("mousemove", "--sync", *map(str, centre))
            self.display.xdotool("mousemove_relative", "--sync", "--", str(width // 2 + 60), str(height // 2 + 40),
                                 check=False)
            out = self.display.xdotool("getmouselocation", "--shell")
            values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
            return int(values["X"]), int(values["Y"])

        self.assertEqual(pointer_after_push(), outside, "free between games")
        game.click(*centre)
        self.wait_screen(lambda s: not banner(s), "the game to start")
        harness.wait_for(lambda: pointer_after_push() != outside, what="the pointer held in the window")
        x, y = pointer_after_push()
        self.assertTrue(left <= x < left + width and top <= y < top + height, (x, y, view))

        self.display.xdotool("mousemove", "--sync", *map(str, centre))
        self.display.xdotool("key", "Escape")
        self.wait_screen(banner, "the banner after Escape")
        harness.wait_for(lambda: pointer_after_push() == outside, what="the pointer let go after the game")
        self.assertEqual(game.quit_by_escape(), 0)


class FailingDriver(harness.GameTestCase):
    def test_an_error_box_says_the_driver_failed_and_the_status_is_1(self):
        # A Gallium driver that does not exist: Mesa cannot load one, and the X server then
        # refuses the GLX context. Indirect rendering, which this X server does not offer, is
        # refused the same way.
        for env in ({"GALLIUM_DRIVER": "no-such-driver"}, {"LIBGL_ALWAYS_INDIRECT": "1"}):
            with self.subTest(env=env):
                game = self.start(extra_env=env)
                box = game.error_box()
                self.display.screenshot("failing-driver.png")
                game.press_key_in(box, "Return")
                self.assertEqual(game.wait_exit(), 1)
                ours = [line for line in game.stderr_lines() if line.startswith("Zarven 3D:")]
                self.assertEqual(len(ours), 1, game.stderr_lines())
                self.assertIn("graphics driver failed", ours[0])
                self.assertIn("GLX", ours[0])
                self.assertNotIn("X Error of failed request", game.stderr_text())


class TextScale(harness.GameTestCase):
    def setUp(self):
        self.display = harness.VirtualDisplay()  # the resources outlast xprop: it never resets
        self.addCleanup(self.display.close)

    def dialog_size(self, dpi):
        if dpi is not None:
            resources(self.display, f"Xcursor.size: 24\nXft.dpi: {dpi}\n")
        game = self.start()
        dialog = game.name_dialog()
        size = game.window_size(dialog)
        place = game.window_place(dialog)
        self.display.screenshot(f"name-dialog-{dpi or 'unset'}dpi.png")
        game.close()
        return size, place

    def test_the_name_dialog_follows_xft_dpi(self):
        for dpi, size in ((None, (316, 252)), (96, (316, 252)), (144, (474, 378)), (192, (632, 504))):
            with self.subTest(dpi=dpi):
                got, place = self.dialog_size(dpi)
                self.assertEqual(got, size)
                self.assertEqual(place, ((1024 - size[0]) // 2, (768 - size[1]) // 2), "centred on the screen")

    def test_an_error_box_follows_xft_dpi(self):
        sizes = {}
        for dpi in (96, 192):
            resources(self.display, f"Xft.dpi: {dpi}\n")
            game = self.start(omit=["terrain.bmp"])
            box = game.error_box()
            sizes[dpi] = game.window_size(box)
            self.assertEqual(game.window_place(box), ((1024 - sizes[dpi][0]) // 2, (768 - sizes[dpi][1]) // 2))
            self.display.screenshot(f"error-box-{dpi}dpi.png")
            game.close()
        self.assertEqual(sizes[192], (2 * sizes[96][0], 2 * sizes[96][1]))


if __name__ == "__main__":
    unittest.main()
