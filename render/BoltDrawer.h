#pragma once
#include "render/ColoredProgram.h"
#include "render/RenderStats.h"
#include "scene/Bolt.h"
#include "scene/FrameView.h"

namespace zarven::render {

// Draws the lightning bolt of an emitter: a 3-pixel core line through its points, and around
// every point a glow fan facing the camera, added to the picture.
class BoltDrawer {
 public:
  explicit BoltDrawer(const ColoredProgram& program);
  void Draw(const scene::LightningBolt& fx, const glm::mat4& emitterToWorld, const scene::FrameView& frame,
            RenderStats& stats);

 private:
  const ColoredProgram& program_;
  gl::Buffer buffer_;
  gl::VertexArray vao_;
  std::vector<scene::ColoredVertex> scratch_;
};

// The glow's rim around `center`: 8 points, 1.4 x size along the camera's right and up, and
// size x (right +- up) on the diagonals, in order around the centre.
std::vector<glm::vec3> GlowRim(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up, float size);

}  // namespace zarven::render
