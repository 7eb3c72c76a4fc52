#include "tools/FontSheet.h"

#include "formats/PictureWriters.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <memory>
#include <stdexcept>

// The glyph shapes come from FreeType; with the same FreeType and font file (Debian's
// packages) its bitmaps are the same on every machine. The colouring below is integer and
// plain double arithmetic.

namespace zarven::tools {

namespace {

constexpr int kPixelSize = 28;          // em size: capitals about 20 pixels high
constexpr int kBaseline = 24;           // baseline row within a cell
constexpr int kBorder = 96;             // outline width, 1/64 pixel (1.5 pixels)
constexpr int kUsable = kFontCell - 1;  // the cell's last row and column hardly show on screen

struct Rgb {
  double r, g, b;
};

// Dark gold from a pale top through gold to a deep bronze at the baseline.
Rgb Gold(double t) {
  const Rgb top{255, 232, 150}, mid{222, 160, 40}, low{112, 64, 8};
  if (t < 0.5) {
    const double k = t * 2.0;
    return {top.r + (mid.r - top.r) * k, top.g + (mid.g - top.g) * k, top.b + (mid.b - top.b) * k};
  }
  const double k = (t - 0.5) * 2.0;
  return {mid.r + (low.r - mid.r) * k, mid.g + (low.g - mid.g) * k, mid.b + (low.b - mid.b) * k};
}
constexpr Rgb kOutline{46, 24, 2};

// Coverage bitmap of one rendered glyph, placed relative to the pen at the baseline.
struct Coverage {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> alpha;
  int At(int x, int y) const {  // NOLINT(bugprone-easily-swappable-parameters): x, y relative to the pen, baseline
    const int cx = x - left, cy = y + top;
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) return 0;
    return alpha[static_cast<std::size_t>(cy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(cx)];
  }
};

struct GlyphDone {
  void operator()(FT_Glyph g) const { FT_Done_Glyph(g); }
};
using GlyphPtr = std::unique_ptr<FT_GlyphRec_, GlyphDone>;

Coverage Render(FT_Glyph source) {
  FT_Glyph copy = nullptr;
  if (FT_Glyph_Copy(source, &copy) != 0) throw std::runtime_error("FreeType: cannot copy glyph");
  if (FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(copy);
    throw std::runtime_error("FreeType: cannot render glyph");
  }
  GlyphPtr owned(copy);
  const auto* bg = reinterpret_cast<FT_BitmapGlyph>(copy);
  Coverage c;
  c.left = bg->left;
  c.top = bg->top;
  c.width = static_cast<int>(bg->bitmap.width);
  c.height = static_cast<int>(bg->bitmap.rows);
  c.alpha.resize(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      c.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)] =
          bg->bitmap.buffer[y * bg->bitmap.pitch + x];
  return c;
}

struct FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  ~FreeType() {
    if (stroker) FT_Stroker_Done(stroker);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

}  // namespace

std::vector<std::uint8_t> MakeFontPixels(const std::string& fontPath) {
  FreeType ft;
  if (FT_Init_FreeType(&ft.library) != 0) throw std::runtime_error("FreeType: cannot initialise");
  if (FT_New_Face(ft.library, fontPath.c_str(), 0, &ft.face) != 0)
    throw std::runtime_error("cannot read the font " + fontPath + " (Debian package fonts-dejavu-core)");
  FT_Set_Pixel_Sizes(ft.face, 0, kPixelSize);
  FT_Stroker_New(ft.library, &ft.stroker);
  FT_Stroker_Set(ft.stroker, kBorder, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);

  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kFontWidth) * kFontHeight * 3, 0);  // black: transparent
  for (int g = 1; g < kFontGlyphs; ++g) {
    const FT_ULong ch = static_cast<FT_ULong>(' ') + static_cast<FT_ULong>(g);
    // Glyphs too wide for a cell with their outline are narrowed, never cut.
    FT_Matrix narrow{0x10000, 0, 0, 0x10000};
    Coverage fill, border;
    for (int attempt = 0; attempt < 8; ++attempt) {
      FT_Set_Transform(ft.face, &narrow, nullptr);
      if (FT_Load_Char(ft.face, ch, FT_LOAD_NO_BITMAP) != 0)
        throw std::runtime_error("font " + fontPath + " has no glyph for '" + std::string(1, static_cast<char>(ch)) +
                                 "'");
      FT_Glyph glyph = nullptr;
      if (FT_Get_Glyph(ft.face->glyph, &glyph) != 0) throw std::runtime_error("FreeType: cannot take glyph");
      GlyphPtr owned(glyph);
      fill = Render(glyph);
      FT_Glyph stroked = nullptr;
      if (FT_Glyph_Copy(glyph, &stroked) != 0 || FT_Glyph_StrokeBorder(&stroked, ft.stroker, 0, 1) != 0)
        throw std::runtime_error("FreeType: cannot outline glyph");
      GlyphPtr ownedStroke(stroked);
      border = Render(stroked);
      if (border.width <= kUsable) break;
      narrow.xx = narrow.xx * (kUsable - 1) / border.width;
    }
    // Centre the ink in the cell; keep the common baseline.
    const int cellX = 31 * (g % kFontColumns), cellY = 31 * (g / kFontColumns);
    const int penX = (kUsable - border.width) / 2 - border.left;
    int penY = kBaseline;
    if (penY - border.top < 0) penY = border.top;                                                  // tall glyphs
    if (penY - border.top + border.height > kUsable) penY = kUsable - border.height + border.top;  // deep ones
    for (int y = 0; y < kUsable; ++y) {
      for (int x = 0; x < kUsable; ++x) {
        const int bx = x - penX, by = y - penY;
        if (border.At(bx, by) < 110) continue;  // hard edge: the key colour is all or nothing
        const double f = fill.At(bx, by) / 255.0;
        // Light from the top left: a bevel brightens upper-left edges of the fill.
        const double bevel = (fill.At(bx, by) - fill.At(bx - 1, by - 1)) / 255.0;
        Rgb c = Gold(std::clamp((y - (kBaseline - 21)) / 23.0, 0.0, 1.0));
        c = {c.r + 50.0 * bevel, c.g + 45.0 * bevel, c.b + 30.0 * bevel};
        c = {kOutline.r + (c.r - kOutline.r) * f, kOutline.g + (c.g - kOutline.g) * f,
             kOutline.b + (c.b - kOutline.b) * f};
        const std::size_t i =
            (static_cast<std::size_t>(cellY + y) * kFontWidth + static_cast<std::size_t>(cellX + x)) * 3;
        rgb[i] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0, 255.0));
        rgb[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0, 255.0));
        rgb[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 2.0, 255.0));  // never the key black
      }
    }
    // A lone transparent pixel walled in by the glyph (the tiny counters of "%" and "4")
    // would show as a pinhole: it takes the outline colour.
    auto at = [&](int x, int y) {
      return (static_cast<std::size_t>(cellY + y) * kFontWidth + static_cast<std::size_t>(cellX + x)) * 3;
    };
    auto clear = [&](int x, int y) {
      const std::size_t i = at(x, y);
      return rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0;
    };
    for (int y = 1; y + 1 < kUsable; ++y)
      for (int x = 1; x + 1 < kUsable; ++x)
        if (clear(x, y) && !clear(x - 1, y) && !clear(x + 1, y) && !clear(x, y - 1) && !clear(x, y + 1)) {
          const std::size_t i = at(x, y);
          rgb[i] = static_cast<std::uint8_t>(kOutline.r);
          rgb[i + 1] = static_cast<std::uint8_t>(kOutline.g);
          rgb[i + 2] = static_cast<std::uint8_t>(kOutline.b);
        }
  }
  return rgb;
}

std::vector<std::uint8_t> MakeFontBmp(const std::string& fontPath) {
  return formats::EncodeRgbBmp(kFontWidth, kFontHeight, MakeFontPixels(fontPath));
}

}  // namespace zarven::tools
