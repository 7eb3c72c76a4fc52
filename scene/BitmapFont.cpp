/*
 * Maps character codes onto cells of the font picture and turns that picture into an RGBA texture
 * image with power-of-two sides. GlyphIndex gives a character's glyph number and CellOrigin turns
 * that number into the pixel where its cell starts. MakeGlyphTextureImage copies the picture row
 * by row into a zero-filled padded image, making transparent every pixel whose colour matches the
 * top-left one.
 */
#include "scene/BitmapFont.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zarven::scene {
namespace {

// A pixel as red, green, blue whatever the picture's layout; a grey picture repeats its level.
std::array<std::uint8_t, 3> ColourAt(const formats::Image& picture, std::size_t pixel) {
  // Pixels are packed `channels` bytes apiece, so pixel k starts at byte k * channels.
  const std::uint8_t* p = picture.pixels.data() + pixel * static_cast<std::size_t>(picture.channels);
  if (picture.channels < 3) return {p[0], p[0], p[0]};
  return {p[0], p[1], p[2]};
}

}  // namespace

int BitmapFont::GlyphIndex(int ch) const {
  for (const GlyphRange& r : Ranges)
    if (r.StartASCII <= ch && ch <= r.StopASCII) return ch - r.StartASCII + r.StartGlyphIdx;
  return -1;
}

int BitmapFont::CellsPerRow() const {
  const int pitch = CharWidth + GlyphsIntervalX;
  if (pitch <= 0) return 1;
  // Adding one interval counts the last cell, which needs no gap after it: width 61, cells 30
  // wide, gap 1 give (61 + 1) / 31 = 2.
  return std::max(1, (Glyphs.Graphic().width + GlyphsIntervalX) / pitch);
}

glm::ivec2 BitmapFont::CellOrigin(int glyph) const {
  const int n = CellsPerRow();
  return {(glyph % n) * (CharWidth + GlyphsIntervalX), (glyph / n) * (CharHeight + GlyphsIntervalY)};
}

int RoundUpToPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

GlyphTextureImage MakeGlyphTextureImage(const formats::Image& picture) {
  GlyphTextureImage out;
  if (picture.width <= 0 || picture.height <= 0 || picture.channels < 1) return out;
  const std::size_t expected = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                               static_cast<std::size_t>(picture.channels);
  // A pixel buffer shorter than width x height x channels leaves the empty image instead of
  // reading past its end.
  if (picture.pixels.size() < expected) return out;
  out.width = RoundUpToPowerOfTwo(picture.width);
  out.height = RoundUpToPowerOfTwo(picture.height);
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  const std::array<std::uint8_t, 3> transparent = ColourAt(picture, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::array<std::uint8_t, 3> c = ColourAt(
          picture, static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x));
      std::uint8_t* o =
          out.rgba.data() +
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)) * 4;
      std::memcpy(o, c.data(), 3);
      // Only red, green and blue are compared, so any alpha channel in the picture is ignored.
      o[3] = c == transparent ? 0 : 255;
    }
  }
  return out;
}

}  // namespace zarven::scene
