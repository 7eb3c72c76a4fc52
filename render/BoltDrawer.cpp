/*
 * Draws one lightning bolt from a single vertex buffer that is filled again on every call. The
 * buffer holds the bolt's points, moved into world space, followed by eight glow triangles around
 * each point; the triangles fan out to a rim that faces the camera. It is drawn in at most two
 * calls: a smoothed line strip over the first coreCount vertices, then additive triangles over the
 * rest. Line width, blending, depth writes and the vertex array are reset afterwards, and face
 * culling is switched back on only when the frame asks for it.
 */
#include "render/BoltDrawer.h"

namespace zarven::render {

std::vector<glm::vec3> GlowRim(const glm::vec3& c, const glm::vec3& r, const glm::vec3& u, float s) {
  // The four axis points sit 1.4 s from c, and the four diagonal points sit s along r + u and the
  // like. With r and u of unit length and at right angles, the diagonals lie s√2 ≈ 1.414 s out, so
  // the rim is close to a regular octagon. For example, s = 2 gives 2.8 and about 2.83.
  const float a = 1.4f * s;
  return {c + r * a, c + (r + u) * s, c + u * a, c + (u - r) * s,
          c - r * a, c - (r + u) * s, c - u * a, c + (r - u) * s};
}

BoltDrawer::BoltDrawer(const ColoredProgram& program) : program_(program) {
  buffer_ = gl::MakeBuffer();
  vao_ = MakeColoredVertexArray(buffer_);
}

void BoltDrawer::Draw(const scene::LightningBolt& fx, const glm::mat4& emitterToWorld, const scene::FrameView& frame,
                      RenderStats& stats) {
  const std::vector<glm::vec3>& points = fx.Points();
  if (points.empty()) return;
  scratch_.clear();
  for (const glm::vec3& p : points)  // the core line strip
    scratch_.push_back({glm::vec3(emitterToWorld * glm::vec4(p, 1.0f)), fx.CoreColor});
  // The glow vertices start at this index, and the glow draw call uses it as its first vertex.
  const size_t coreCount = scratch_.size();
  if (fx.Glow) {
    for (size_t i = 0; i < coreCount; ++i) {
      const glm::vec3 c = scratch_[i].position;
      const std::vector<glm::vec3> rim = GlowRim(c, frame.right, frame.up, fx.GlowSize);
      for (size_t k = 0; k < rim.size(); ++k) {
        // Each k gives the triangle centre, rim[k], rim[k+1], with the modulo closing the fan back
        // onto rim[0]. That makes 8 triangles and 24 vertices per point, so 5 points give 5 + 120
        // vertices.
        scratch_.push_back({c, fx.InnerColor});
        scratch_.push_back({rim[k], fx.OuterColor});
        scratch_.push_back({rim[(k + 1) % rim.size()], fx.OuterColor});
      }
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(scene::ColoredVertex)),
               scratch_.data(), GL_STREAM_DRAW);
  // The positions are already in world space, so the matrix is only projection × view.
  program_.Use(frame.projection * frame.view);
  glBindVertexArray(vao_.get());
  // The fan's winding depends on which way the camera looks, so culling is turned off to keep
  // every glow triangle.
  glDisable(GL_CULL_FACE);
  if (fx.Core) {
    glDisable(GL_BLEND);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(3.0f);
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(coreCount));
    glLineWidth(1.0f);
    glDisable(GL_LINE_SMOOTH);
    stats.drawCalls += 1;
  }
  if (fx.Glow) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // added to what is there; the transparent rim fades out
    // The glow is still depth-tested, but it writes no depth, so overlapping fans and later
    // geometry are not hidden behind it.
    glDepthMask(GL_FALSE);
    const GLsizei glowCount = static_cast<GLsizei>(scratch_.size() - coreCount);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(coreCount), glowCount);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats.triangles += glowCount / 3;
    stats.drawCalls += 1;
  }
  glBindVertexArray(0);
  if (frame.faceCulling) glEnable(GL_CULL_FACE);
}

}  // namespace zarven::render
