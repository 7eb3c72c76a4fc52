#pragma once
// Unlit geometry with a colour per vertex (the sky, the lightning bolt).
#include <vector>

#include "render/gl/ShaderProgram.h"
#include "scene/SkyDomeMesh.h"

namespace zarven::render {

class ColoredProgram {
 public:
  ColoredProgram();
  void Use(const glm::mat4& modelViewProjection) const;

 private:
  gl::ShaderProgram program_;
};

// A vertex array of ColoredVertex (position at 0, colour at 1) over `buffer`.
gl::VertexArray MakeColoredVertexArray(const gl::Buffer& buffer);

}  // namespace zarven::render
