#pragma once
#include "render/ColoredProgram.h"
#include "render/RenderStats.h"
#include "scene/FrameView.h"

namespace zarven::render {

// Draws the sky dome centred on the eye at 0.9 of the far distance, without depth test,
// lighting or fog, so it never hides anything drawn after it.
class SkyDomeDrawer {
 public:
  explicit SkyDomeDrawer(const ColoredProgram& program) : program_(program) {}
  void Draw(const scene::SkyDome& dome, const scene::FrameView& frame, RenderStats& stats);

 private:
  const ColoredProgram& program_;
  const scene::SkyDome* builtFor_ = nullptr;
  size_t builtBands_ = 0;
  gl::Buffer buffer_;
  gl::VertexArray vao_;
  GLsizei count_ = 0;
};

}  // namespace zarven::render
