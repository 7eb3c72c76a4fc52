#include "scene/HudTextLayout.h"

namespace zarven::scene {
namespace {

// The quad shows its cell from just inside the left and top edges to a little over a pixel
// inside the right and bottom ones, so the cell's last column and row hardly show and linear
// filtering never reaches into the neighbouring cells.
constexpr float kCellInsetNear = 0.05f;
constexpr float kCellInsetFar = 1.05f;

}  // namespace

std::vector<GlyphQuad> LayoutHudText(const HudText& text, const BitmapFont& font) {
  std::vector<GlyphQuad> quads;
  if (text.Text.empty() || !font.HasGlyphs()) return quads;

  // Left-justified from the top: the anchor is the first glyph's top-left corner. A point
  // (u, v) of the text's plane, v upward, lands on view pixel (x + u sx, y - v sy).
  const glm::vec2 anchor(text.Position.x, text.Position.y);
  const glm::vec2 scale(text.Scale.x, text.Scale.y);
  const auto toView = [&](float u, float v) { return glm::vec2(anchor.x + u * scale.x, anchor.y - v * scale.y); };

  const int advance = font.CharWidth + font.HSpace;
  const int lineStep = font.CharHeight + font.VSpace;
  int u = 0, v = 0;
  for (const char c : text.Text) {
    const int ch = static_cast<unsigned char>(c);
    if (ch == 13) {
      u = 0;
      v -= lineStep;
      continue;
    }
    if (ch < 32) continue;  // other control codes take no room
    const int glyph = font.GlyphIndex(ch);
    if (glyph > 0) {  // glyph 0 (the space) is never drawn
      GlyphQuad q;
      q.glyph = glyph;
      q.topLeft = toView(static_cast<float>(u), static_cast<float>(v));
      q.bottomRight = toView(static_cast<float>(u + font.CharWidth - 1), static_cast<float>(v - (font.CharHeight - 1)));
      const glm::vec2 cell(font.CellOrigin(glyph));
      q.cellTopLeft = cell + glm::vec2(kCellInsetNear);
      q.cellBottomRight = cell + glm::vec2(static_cast<float>(font.CharWidth) - kCellInsetFar,
                                           static_cast<float>(font.CharHeight) - kCellInsetFar);
      quads.push_back(q);
    }
    u += advance;  // characters without a glyph leave an empty cell
  }
  return quads;
}

std::vector<GlyphQuad> LayoutHudText(const HudText& text) {
  if (text.Font == nullptr) return {};
  return LayoutHudText(text, *text.Font);
}

}  // namespace zarven::scene
