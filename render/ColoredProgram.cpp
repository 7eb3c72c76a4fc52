/*
 * Sets up a shader pair that moves positions by one matrix and passes each vertex's colour through
 * unchanged. A helper builds vertex arrays that read ColoredVertex records at locations 0 and 1.
 * Use binds the program and sets uMvp in the same call, so callers hand over the full
 * model-view-projection product, or only projection × view when their positions are already in
 * world space.
 */
#include "render/ColoredProgram.h"

namespace zarven::render {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uMvp;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

ColoredProgram::ColoredProgram() : program_("colored", kVertex, kFragment) {}

void ColoredProgram::Use(const glm::mat4& modelViewProjection) const {
  program_.Use();
  program_.Set("uMvp", modelViewProjection);
}

// glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER. Later glBufferData
// calls on that same buffer therefore need no fresh attribute setup.
gl::VertexArray MakeColoredVertexArray(const gl::Buffer& buffer) {
  gl::VertexArray vao = gl::MakeVertexArray();
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(scene::ColoredVertex),
                        // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the buffer as a pointer
                        reinterpret_cast<const void*>(offsetof(scene::ColoredVertex, position)));
  glEnableVertexAttribArray(1);
  // The colour is read as four floats, with ColoredVertex's own size as the stride, so that struct
  // must lay out its colour as four floats.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(scene::ColoredVertex),
                        // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the buffer as a pointer
                        reinterpret_cast<const void*>(offsetof(scene::ColoredVertex, color)));
  // Unbinding keeps any later element-buffer binding from being recorded in this vertex array.
  glBindVertexArray(0);
  return vao;
}

}  // namespace zarven::render
