#include "scene/ViewVolume.h"

namespace zarven::scene {

ViewVolume::ViewVolume(const glm::mat4& worldToClip) {
  const glm::mat4& m = worldToClip;
  // A point is inside when -w <= x, y, z <= w in clip coordinates; each of these six
  // inequalities is a plane in world coordinates made of the matrix's rows.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& p : planes_) {
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool ViewVolume::MaySee(const glm::vec3& center, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
  return true;
}

}  // namespace zarven::scene
