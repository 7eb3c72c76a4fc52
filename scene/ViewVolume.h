#pragma once
// The part of the world a camera sees, as six planes, for skipping objects that lie wholly
// outside it: the cost of drawing then follows what is in view.
#include <array>
#include <glm/glm.hpp>

namespace zarven::scene {

class ViewVolume {
 public:
  // From the camera's projection times its view matrix (world to clip coordinates).
  explicit ViewVolume(const glm::mat4& worldToClip);
  // False only when the sphere lies wholly outside (a sphere touching a plane counts as in).
  bool MaySee(const glm::vec3& center, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // (normal, distance), normals pointing inward, unit length
};

}  // namespace zarven::scene
