#pragma once
// How a head-up text becomes glyph quads: the pen walks the text, each character with a glyph
// gives one quad in view pixels and the part of the glyph picture it shows. The drawer draws
// exactly these quads and the pick query hits exactly these, so both agree on what is shown.
#include <glm/glm.hpp>
#include <vector>

#include "scene/BitmapFont.h"
#include "scene/SceneObjects.h"

namespace zarven::scene {

struct GlyphQuad {
  int glyph = 0;
  // View pixels from the view's top-left corner, y downward.
  glm::vec2 topLeft{0, 0}, bottomRight{0, 0};
  // Picture pixels from the picture's top-left corner, y downward: the part of the cell shown.
  glm::vec2 cellTopLeft{0, 0}, cellBottomRight{0, 0};
};

// Empty when the text is empty or its font's glyph picture is. Visibility is the caller's.
std::vector<GlyphQuad> LayoutHudText(const HudText& text, const BitmapFont& font);
// The same with the text's own font; empty when it has none.
std::vector<GlyphQuad> LayoutHudText(const HudText& text);

}  // namespace zarven::scene
