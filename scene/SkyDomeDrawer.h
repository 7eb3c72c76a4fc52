#pragma once
#include "scene/ColoredProgram.h"
#include "scene/FrameView.h"

namespace zarven::scene {

// Draws the sky dome centred on the eye at 0.9 of the far distance, without lighting or fog,
// and without writing depth, so it never hides anything drawn after it.
class SkyDomeDrawer {
 public:
  enum Placement {
    kUnderEverything,   // no depth test: drawn first, under the whole view
    kBehindEverything,  // at the far plane, only where nothing has been drawn yet
  };
  explicit SkyDomeDrawer(const ColoredProgram& program) : program_(program) {}
  void Draw(const TSkyDome& dome, const FrameView& frame, RenderStats& stats, Placement placement);

 private:
  const ColoredProgram& program_;
  const TSkyDome* builtFor_ = nullptr;
  size_t builtBands_ = 0;
  gl::Buffer buffer_;
  gl::VertexArray vao_;
  GLsizei count_ = 0;
};

}  // namespace zarven::scene
