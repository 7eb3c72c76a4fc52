#pragma once
// "darkgold_font.bmp": the glyph sheet of the head-up font. 310 x 186 pixels, 10 cells of
// 30 x 30 per row with 1-pixel gaps, glyphs 0 to 58 for " " to "Z" in reading order
// (glyph 0, the space, empty). Bold letters in a dark-gold gradient with a dark outline on
// black; black, the top-left pixel's colour, is the transparent colour and appears in no glyph.

#include <cstdint>
#include <string>
#include <vector>

namespace zarven::tools {

inline constexpr int kFontCell = 30;
inline constexpr int kFontGap = 1;
inline constexpr int kFontColumns = 10;
inline constexpr int kFontRows = 6;
inline constexpr int kFontGlyphs = 59;
inline constexpr int kFontWidth = kFontColumns * (kFontCell + kFontGap);  // 310
inline constexpr int kFontHeight = kFontRows * (kFontCell + kFontGap);    // 186

// RGB pixels, rows from top to bottom, rendered from the TrueType font at fontPath.
// Throws std::runtime_error naming the font when it cannot be read.
std::vector<std::uint8_t> MakeFontPixels(const std::string& fontPath);
std::vector<std::uint8_t> MakeFontBmp(const std::string& fontPath);

}  // namespace zarven::tools
