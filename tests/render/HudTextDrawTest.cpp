// Head-up text on rendered pixels: the glyph quads land on the view pixels the layout gives,
// the font's transparent colour lets the background through, and nothing is drawn without a
// glyph picture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/HudTextDrawer.h"
#include "tests/render/OffscreenView.h"

namespace zarven::scene {
namespace {

constexpr int kViewWidth = 128, kViewHeight = 64;
using Rgb = testing::OffscreenView::Rgb;
constexpr Rgb kClear{0, 0, 255};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0};

// Each test draws into an offscreen view of its own.
class GlView : public ::testing::Test {
 protected:
  void SetUp() override {
    view_ = std::make_unique<testing::OffscreenView>(kViewWidth, kViewHeight);
    glViewport(0, 0, kViewWidth, kViewHeight);
    frame_.width = kViewWidth;
    frame_.height = kViewHeight;
  }
  void TearDown() override {
    drawer_.reset();
    view_.reset();
  }

  // Clears, draws the text, and reads the view back with its top row first.
  std::vector<Rgb> Draw(const HudText& text) {
    if (!drawer_) drawer_ = std::make_unique<render::HudTextDrawer>();
    glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    render::RenderStats stats;
    drawer_->Draw(text, frame_, stats);
    std::vector<Rgb> pixels = view_->ReadColour();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return pixels;
  }

  std::unique_ptr<testing::OffscreenView> view_;
  FrameView frame_;
  std::unique_ptr<render::HudTextDrawer> drawer_;
};

// The game's font layout (30 x 30 cells, 1-pixel gaps, " " to "Z") over a 310 x 186 sheet on
// black: "A" solid red with a black hole at cell pixels 10 to 15, "B" solid green.
void MakeFont(BitmapFont& font) {
  font.CharWidth = font.CharHeight = 30;
  font.GlyphsIntervalX = font.GlyphsIntervalY = 1;
  font.HSpace = font.VSpace = 1;
  font.Ranges = {GlyphRange{' ', 'Z', 0}};
  formats::Image sheet;
  sheet.width = 310;
  sheet.height = 186;
  sheet.channels = 3;
  sheet.pixels.assign(310 * 186 * 3, 0);
  const auto fill = [&](int glyph, Rgb colour) {
    const glm::ivec2 o(31 * (glyph % 10), 31 * (glyph / 10));
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const bool hole = glyph == 33 && x >= 10 && x <= 15 && y >= 10 && y <= 15;
        for (int c = 0; c < 3; ++c)
          sheet.pixels[static_cast<size_t>(((o.y + y) * 310 + o.x + x) * 3 + c)] =
              hole ? 0 : colour[static_cast<size_t>(c)];
      }
  };
  fill(33, kRed);
  fill(34, kGreen);
  font.Glyphs.Assign(std::move(sheet));
}

TEST_F(GlView, TwoLettersCoverTheirCellsAndTheTransparentColourShowsThrough) {
  BitmapFont font;
  MakeFont(font);
  HudText text;
  text.Font = &font;
  text.Text = "AB";
  const std::vector<Rgb> pixels = Draw(text);
  int mismatches = 0;
  for (int y = 0; y < kViewHeight; ++y)
    for (int x = 0; x < kViewWidth; ++x) {
      Rgb expected = kClear;
      if (y <= 28 && x <= 28) expected = kRed;
      if (y <= 28 && x >= 31 && x <= 59) expected = kGreen;
      const Rgb actual = pixels[static_cast<size_t>(y * kViewWidth + x)];
      // The edges of the hole in "A" are blended by the filtering; its middle is clear.
      if (x >= 9 && x <= 16 && y >= 9 && y <= 16) {
        if (x >= 11 && x <= 14 && y >= 11 && y <= 14)
          expected = kClear;
        else
          continue;
      }
      if (actual != expected && ++mismatches <= 10)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(actual[0]) << "," << int(actual[1]) << ","
                      << int(actual[2]);
    }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(GlView, FollowsTheGlyphPictureAndDrawsNothingWithoutOne) {
  BitmapFont font;
  MakeFont(font);
  HudText text;
  text.Font = &font;
  const std::vector<Rgb> blank(static_cast<size_t>(kViewWidth * kViewHeight), kClear);
  EXPECT_EQ(Draw(text), blank);  // empty text
  text.Text = "A";
  EXPECT_EQ(Draw(text)[5], kRed);

  formats::Image sheet = font.Glyphs.Graphic();  // a new picture: "A" turns green
  for (size_t i = 0; i < sheet.pixels.size(); i += 3)
    if (sheet.pixels[i] == 255) std::swap(sheet.pixels[i], sheet.pixels[i + 1]);
  font.Glyphs.Assign(std::move(sheet));
  EXPECT_EQ(Draw(text)[5], kGreen);

  font.Glyphs.Assign(formats::Image{});  // the texture built before is not used
  EXPECT_EQ(Draw(text), blank);
  text.Font = nullptr;
  EXPECT_EQ(Draw(text), blank);
}

}  // namespace
}  // namespace zarven::scene
