// The head-up font's cell layout and transparent colour, and the pen rules that turn a text
// into glyph quads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/GameScene.h"
#include "scene/HudTextLayout.h"

namespace zarven::scene {
namespace {

formats::Image RgbPicture(int width, int height) {
  formats::Image p;
  p.width = width;
  p.height = height;
  p.channels = 3;
  p.pixels.assign(static_cast<size_t>(width * height * 3), 0);
  return p;
}

// The game's font settings over a blank 310 x 186 sheet (10 cells per row).
class HudTextLayout : public ::testing::Test {
 protected:
  HudTextLayout() {
    scene.hudFont.Glyphs.Assign(RgbPicture(310, 186));
    text.Font = &scene.hudFont;
  }
  std::vector<GlyphQuad> Layout(const std::string& s) {
    text.Text = s;
    return LayoutHudText(text);
  }

  GameScene scene;
  HudText text;  // at (0, 0), scale 1
};

TEST_F(HudTextLayout, TwoLettersCoverTwoCellsWithAOnePixelGap) {
  const std::vector<GlyphQuad> q = Layout("AB");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].glyph, 33);
  EXPECT_EQ(q[0].topLeft, glm::vec2(0, 0));
  EXPECT_EQ(q[0].bottomRight, glm::vec2(29, 29));
  EXPECT_EQ(q[1].glyph, 34);
  EXPECT_EQ(q[1].topLeft, glm::vec2(31, 0));
  EXPECT_EQ(q[1].bottomRight, glm::vec2(60, 29));
  // "A" is glyph 33: column 3, row 3; shown from 0.05 inside its cell to 1.05 inside.
  EXPECT_FLOAT_EQ(q[0].cellTopLeft.x, 93.05f);
  EXPECT_FLOAT_EQ(q[0].cellTopLeft.y, 93.05f);
  EXPECT_FLOAT_EQ(q[0].cellBottomRight.x, 121.95f);
  EXPECT_FLOAT_EQ(q[0].cellBottomRight.y, 121.95f);
}

struct PenCase {
  std::string text;
  std::vector<glm::vec3> glyphs;  // glyph number, view x, view y of each drawn quad
};

TEST_F(HudTextLayout, PenRules) {
  const std::vector<PenCase> cases = {
      {"A B", {{33, 0, 0}, {34, 62, 0}}},  // a space moves the next letter one cell further
      {"AbB", {{33, 0, 0}, {34, 62, 0}}},  // lower case: an empty cell
      {"A[\xC4"
       "B",
       {{33, 0, 0}, {34, 93, 0}}},                        // above "Z", and ANSI letters: empty cells
      {"AB\rA", {{33, 0, 0}, {34, 31, 0}, {33, 0, 31}}},  // 13: next line, back at the anchor's x
      {"\r\rA", {{33, 0, 62}}},
      // Every other control code takes no room, NUL included.
      {std::string("A\n\t\x01\x0c\x0e\x1f", 7) + std::string(1, '\0') + "B", {{33, 0, 0}, {34, 31, 0}}},
      {"-5", {{13, 0, 0}, {21, 31, 0}}},  // the minus sign of a negative time is drawn
      {" ", {}},                          // glyph 0 is never drawn
      {"", {}},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const std::vector<GlyphQuad> q = Layout(c.text);
    ASSERT_EQ(q.size(), c.glyphs.size());
    for (size_t i = 0; i < q.size(); ++i) {
      EXPECT_EQ(q[i].glyph, static_cast<int>(c.glyphs[i].x));
      EXPECT_EQ(q[i].topLeft, glm::vec2(c.glyphs[i].y, c.glyphs[i].z));
      EXPECT_EQ(q[i].bottomRight - q[i].topLeft, glm::vec2(29, 29));
    }
  }
}

TEST_F(HudTextLayout, PlacedAtItsPositionAndStretchedByItsScale) {
  text.Position = {50, 100, 0, 1};
  text.Scale = {1.5f, 2.0f, 1, 0};
  const std::vector<GlyphQuad> q = Layout("M\rA");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].topLeft, glm::vec2(50, 100));
  EXPECT_EQ(q[0].bottomRight, glm::vec2(50 + 29 * 1.5f, 100 + 29 * 2.0f));
  EXPECT_EQ(q[1].topLeft, glm::vec2(50, 100 + 31 * 2.0f));
}

TEST_F(HudTextLayout, NothingWithoutFontOrGlyphPicture) {
  text.Font = nullptr;
  EXPECT_TRUE(Layout("AB").empty());
  text.Font = &scene.hudFont;
  scene.hudFont.Glyphs.Assign(formats::Image{});
  EXPECT_TRUE(Layout("AB").empty());
}

TEST_F(HudTextLayout, CellsPerRowFollowThePictureWidth) {
  scene.hudFont.Glyphs.Assign(RgbPicture(300, 300));  // (300 + 1) div 31 = 9
  EXPECT_EQ(scene.hudFont.CellsPerRow(), 9);
  EXPECT_EQ(scene.hudFont.CellOrigin(8), glm::ivec2(248, 0));
  EXPECT_EQ(scene.hudFont.CellOrigin(9), glm::ivec2(0, 31));
  const std::vector<GlyphQuad> q = Layout(")");  // glyph 9
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].cellTopLeft, glm::vec2(0.05f, 31.05f));

  scene.hudFont.Glyphs.Assign(RgbPicture(308, 186));  // one pixel short of a tenth cell
  EXPECT_EQ(scene.hudFont.CellsPerRow(), 9);
  scene.hudFont.Glyphs.Assign(RgbPicture(309, 186));  // the last cell needs no gap after it
  EXPECT_EQ(scene.hudFont.CellsPerRow(), 10);
  EXPECT_EQ(scene.hudFont.CellOrigin(58), glm::ivec2(248, 155));  // "Z"
  scene.hudFont.Glyphs.Assign(RgbPicture(20, 20));                // narrower than a cell: no crash
  EXPECT_EQ(scene.hudFont.CellOrigin(5), glm::ivec2(0, 155));
}

TEST(GlyphTexture, TopLeftColourIsTransparentAndSidesArePowersOfTwo) {
  formats::Image p = RgbPicture(3, 2);
  const std::vector<std::uint8_t> px = {9, 9, 9, 9, 9, 8, 200, 150, 40,  // key, off by one, gold
                                        9, 9, 9, 0, 0, 0, 9,   9,   9};
  p.pixels = px;
  const GlyphTextureImage t = MakeGlyphTextureImage(p);
  ASSERT_EQ(t.width, 4);
  ASSERT_EQ(t.height, 2);
  const auto at = [&](int x, int y) {
    const size_t i = static_cast<size_t>((y * t.width + x) * 4);
    return std::vector<int>(t.rgba.begin() + static_cast<long>(i), t.rgba.begin() + static_cast<long>(i) + 4);
  };
  EXPECT_EQ(at(0, 0)[3], 0);
  EXPECT_EQ(at(1, 0), (std::vector<int>{9, 9, 8, 255}));
  EXPECT_EQ(at(2, 0), (std::vector<int>{200, 150, 40, 255}));
  EXPECT_EQ(at(0, 1)[3], 0);
  EXPECT_EQ(at(1, 1), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(at(2, 1)[3], 0);
  EXPECT_EQ(at(3, 0)[3], 0);  // padding
  EXPECT_EQ(at(3, 1)[3], 0);

  formats::Image grey;  // a grey picture: levels as colours
  grey.width = 2;
  grey.height = 1;
  grey.channels = 1;
  grey.pixels = {0, 77};
  const GlyphTextureImage g = MakeGlyphTextureImage(grey);
  EXPECT_EQ(std::vector<int>(g.rgba.begin(), g.rgba.end()), (std::vector<int>{0, 0, 0, 0, 77, 77, 77, 255}));

  const GlyphTextureImage sheet = MakeGlyphTextureImage(RgbPicture(310, 186));
  EXPECT_EQ(sheet.width, 512);
  EXPECT_EQ(sheet.height, 256);
  EXPECT_TRUE(MakeGlyphTextureImage(formats::Image{}).rgba.empty());
}

TEST(GlyphPicture, MissingFileNamesItAndKeepsThePicture) {
  BitmapFont font;
  const std::uint64_t before = font.Glyphs.Version();
  try {
    font.Glyphs.LoadFromFile("no-such-folder/darkgold_font.bmp");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("darkgold_font.bmp"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(font.HasGlyphs());
  EXPECT_EQ(font.Glyphs.Version(), before);
  font.Glyphs.Assign(RgbPicture(31, 31));
  EXPECT_TRUE(font.HasGlyphs());
  EXPECT_NE(font.Glyphs.Version(), before);  // the drawer builds its texture again
  BitmapFont other;
  other.Glyphs.Assign(RgbPicture(31, 31));
  EXPECT_NE(other.Glyphs.Version(), font.Glyphs.Version()) << "every change of any picture has a version of its own";
}

}  // namespace
}  // namespace zarven::scene
