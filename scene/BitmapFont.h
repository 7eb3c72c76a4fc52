#pragma once
// The head-up texts' bitmap font: a picture of glyph cells, the ranges of character codes that
// map onto glyph numbers, and the texture image drawn from the picture.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "scene/Material.h"
#include "scene/Picture.h"

namespace zarven::scene {

struct GlyphRange {
  int StartASCII = 32, StopASCII = 90, StartGlyphIdx = 0;
};

class BitmapFont {
 public:
  BitmapFont() = default;
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  // Cells of CharWidth x CharHeight in reading order from the top-left corner, with
  // GlyphsIntervalX / GlyphsIntervalY pixels between them.
  Picture Glyphs;
  int CharWidth = 16, CharHeight = 16;
  int GlyphsIntervalX = 1, GlyphsIntervalY = 1;
  int HSpace = 1, VSpace = 1;  // extra space between characters and between lines on screen
  std::vector<GlyphRange> Ranges;
  Magnification MagFilter = Magnification::kLinear;
  Minification MinFilter = Minification::kLinear;

  bool HasGlyphs() const { return !Glyphs.Graphic().empty(); }

  // The glyph number of character code `ch`: from the first range holding it, -1 if none does.
  int GlyphIndex(int ch) const;
  // Whole cells across the picture (at least 1, so that every glyph has a place).
  int CellsPerRow() const;
  // The top-left pixel of glyph `glyph`'s cell in the picture.
  glm::ivec2 CellOrigin(int glyph) const;
};

// The glyph picture as RGBA rows (top row first) in the top-left corner of an image whose
// sides are the picture's own rounded up to powers of two. Pixels of exactly the colour of the
// picture's top-left pixel, and the padding, are fully transparent; all others fully opaque.
struct GlyphTextureImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
GlyphTextureImage MakeGlyphTextureImage(const formats::Image& picture);

// The smallest power of two not below n (n >= 1).
int RoundUpToPowerOfTwo(int n);

}  // namespace zarven::scene
