#pragma once
// Draws head-up texts flat over the view: glyph quads from the text layout, textured from the
// font's glyph picture, with no depth test, the texture's colours in place of any other and
// blended by its alpha.
#include <cstdint>
#include <vector>

#include "render/RenderStats.h"
#include "render/gl/ShaderProgram.h"
#include "scene/FrameView.h"
#include "scene/HudTextLayout.h"

namespace zarven::render {

class HudTextDrawer {
 public:
  HudTextDrawer();  // needs the context current
  void Draw(const scene::HudText& text, const scene::FrameView& frame, RenderStats& stats);

 private:
  // Builds the glyph texture from the font's picture the first time it is needed and again
  // whenever the picture changes; false when there is nothing to draw with.
  bool PrepareTexture(const scene::BitmapFont& font);

  gl::ShaderProgram program_;
  gl::Buffer buffer_;
  gl::VertexArray vao_;
  std::vector<float> vertices_;  // reused between draws

  gl::Texture texture_;
  std::uint64_t textureRevision_ = 0;  // the font's glyph revision the texture was built from
  glm::vec2 textureSize_{1, 1};
};

}  // namespace zarven::render
