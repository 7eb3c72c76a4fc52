"""The title banner "MELVOR ZARVEN 3D" in the head-up font, placed and sized for the screen it
is shown on: laid out for 1024 x 786, so it moves up and shrinks a little on 1024 x 768 and
stays exactly as laid out on 1024 x 786."""

import os
import unittest

import harness

BANNER = "MELVOR ZARVEN 3D"
BANNER_PLACE = (50.0, 100.0)  # top-left corner on the 1024 x 786 layout
BANNER_SCALE = (1.5, 1.5)
CELL, PITCH = 30, 31  # glyph cell and its step on screen and in the sheet


def glyph_extents(text):
    """For each drawn character: its index in the text and the first and last columns and rows
    of the cell that show as gold."""
    width, _, pixel = harness.read_bmp(os.path.join(harness.DATA_DIR, "darkgold_font.bmp"))
    per_row = (width + 1) // PITCH
    transparent = pixel(0, 0)
    extents = []
    for index, ch in enumerate(text):
        glyph = ord(ch) - 32
        if glyph <= 0:
            continue
        x0, y0 = PITCH * (glyph % per_row), PITCH * (glyph // per_row)
        shown = [(x, y) for y in range(CELL) for x in range(CELL)
                 if pixel(x0 + x, y0 + y) != transparent and is_gold(pixel(x0 + x, y0 + y))]
        extents.append((index, min(x for x, _ in shown), max(x for x, _ in shown),
                        min(y for _, y in shown), max(y for _, y in shown)))
    return extents


def expected_banner(screen_w, screen_h):
    """The banner's box (left, top, right, bottom in pixels) and where its glyph pixels must
    lie, from its layout rescaled to the screen and the glyph shapes in the font sheet. A quad
    of 29 x 29 units shows its cell from 0.05 to 28.95 sheet pixels."""
    x, y = screen_w * BANNER_PLACE[0] / 1024, screen_h * BANNER_PLACE[1] / 786
    sx, sy = screen_w * BANNER_SCALE[0] / 1024, screen_h * BANNER_SCALE[1] / 786
    box = (x, y, x + ((len(BANNER) - 1) * PITCH + CELL - 1) * sx, y + (CELL - 1) * sy)
    stretch = (CELL - 1) / (CELL - 1.1)

    def across(index, column):
        return x + (index * PITCH + (column - 0.05) * stretch) * sx

    def down(row):
        return y + (row - 0.05) * stretch * sy
    extents = glyph_extents(BANNER)
    first, last = extents[0], extents[-1]
    ink = (across(first[0], first[1]), down(min(e[3] for e in extents)),
           across(last[0], last[2] + 1), down(max(e[4] for e in extents) + 1))
    return box, ink


def is_gold(pixel):
    # The glyphs are gold with a dark bronze outline: far more red than blue. Sky, fog,
    # background, snow and the enemies' grey never are.
    r, _, b = pixel
    return r - b > 30


def gold_pixels(screen, top, bottom):
    return [(x, y) for y in range(top, bottom) for x in range(screen.width) if is_gold(screen.pixel(x, y))]


class Banner(unittest.TestCase):
    def show_idle_screen(self, width, height):
        display = harness.VirtualDisplay(width, height)
        self.addCleanup(display.close)
        game = harness.Game(display)
        self.addCleanup(game.close)

        def main_window():
            for dialog in game.windows("^Namen eingeben$"):
                game.press_key_in(dialog, "Return")
            return game.find_main_window() if not game.windows("^Namen eingeben$") else None
        harness.wait_for(main_window, timeout=120, what="the main window")
        box, _ = expected_banner(width, height)
        return display, harness.wait_for(
            lambda: (lambda s: s if gold_pixels(s, int(box[1]), int(box[3]) + 1) else None)(display.screenshot()),
            timeout=60, what="the banner")

    def check_banner(self, width, height):
        display, screen = self.show_idle_screen(width, height)
        display.screenshot(f"banner-{width}x{height}.png")
        box, ink = expected_banner(width, height)
        # Everything between the score line's place and the first high-score line.
        band = gold_pixels(screen, int(box[1]) - 40, int(box[3]) + 40)
        self.assertGreater(len(band), 2000, "the banner's glyphs are drawn")
        outside = [p for p in band if not (box[0] - 1 <= p[0] <= box[2] + 1 and box[1] - 1 <= p[1] <= box[3] + 1)]
        self.assertEqual(outside[:10], [], f"gold outside the banner's box {box}")
        self.assertFalse([p for p in band if p[0] < box[0] - 1], "nothing left of the banner")
        found = (min(p[0] for p in band), min(p[1] for p in band), max(p[0] for p in band) + 1,
                 max(p[1] for p in band) + 1)
        for name, got, want in zip(("left", "top", "right", "bottom"), found, ink):
            self.assertAlmostEqual(got, want, delta=1.5, msg=f"{name} edge of the glyphs: {found} against {ink}")

    def test_banner_rescaled_to_a_1024_x_768_screen(self):
        self.check_banner(1024, 768)

    def test_banner_as_laid_out_on_a_1024_x_786_screen(self):
        self.check_banner(1024, 786)


if __name__ == "__main__":
    unittest.main()
