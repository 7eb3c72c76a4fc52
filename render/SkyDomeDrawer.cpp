/*
 * Builds the dome's triangles into a static vertex buffer when first needed, then draws them each
 * frame as a sphere around the eye at 0.9 of the far distance. Depth test and depth writes are off
 * while it draws, so anything drawn later covers it. Only a different dome object or a changed
 * band count triggers a rebuild; band edits that keep the count reuse the old buffer.
 */
#include "render/SkyDomeDrawer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace zarven::render {

void SkyDomeDrawer::Draw(const scene::SkyDome& dome, const scene::FrameView& frame, RenderStats& stats) {
  if (builtFor_ != &dome || builtBands_ != dome.Bands.size()) {  // the bands are static settings
    const std::vector<scene::ColoredVertex> triangles = scene::BuildSkyDomeTriangles(dome.Bands);
    buffer_ = gl::MakeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(scene::ColoredVertex)),
                 triangles.data(), GL_STATIC_DRAW);
    vao_ = MakeColoredVertexArray(buffer_);
    count_ = static_cast<GLsizei>(triangles.size());
    builtFor_ = &dome;
    builtBands_ = dome.Bands.size();
  }
  // The dome's own axes turned into the world, but centred on the eye and sized by the far plane.
  glm::mat4 axes = dome.AbsoluteMatrix();
  // Zeroing the translation keeps only the dome's turn and scale, so it follows the eye; with a
  // far plane of 1000 the radius is 900, which stays inside the far plane.
  axes[3] = glm::vec4(0, 0, 0, 1);
  const float radius = static_cast<float>(0.9 * frame.farPlane);
  const glm::mat4 model =
      glm::translate(glm::mat4(1.0f), frame.eye) * axes * glm::scale(glm::mat4(1.0f), glm::vec3(radius));

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  program_.Use(frame.projection * frame.view * model);
  glBindVertexArray(vao_.get());
  glDrawArrays(GL_TRIANGLES, 0, count_);
  glBindVertexArray(0);
  // Depth writes go back on for the geometry drawn next; the other states are left as set here.
  glDepthMask(GL_TRUE);
  // The vertices are drawn unindexed, so each three of them make one triangle.
  stats.triangles += count_ / 3;
  stats.drawCalls += 1;
}

}  // namespace zarven::render
