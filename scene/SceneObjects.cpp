#include "scene/SceneObjects.h"

#include "scene/SceneVisitor.h"

namespace zarven::scene {

void GroupNode::Accept(SceneVisitor& v) { v.Visit(*this); }
void SkyDome::Accept(SceneVisitor& v) { v.Visit(*this); }
void ProxyObject::Accept(SceneVisitor& v) { v.Visit(*this); }
void Sphere::Accept(SceneVisitor& v) { v.Visit(*this); }
void Camera::Accept(SceneVisitor& v) { v.Visit(*this); }
void Light::Accept(SceneVisitor& v) { v.Visit(*this); }
void HudText::Accept(SceneVisitor& v) { v.Visit(*this); }

// The scene's operation keeps its two angles in this order; callers name them in /*pitchDelta=*/ and
// /*turnAngle=*/ comments, which bugprone-argument-comment checks.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): named at every call, see above
void Camera::OrbitTarget(float pitchDelta, float turnAngle) {
  if (TargetObject == nullptr) return;
  // Work in the parent's axes, where Position and Up are given: when the target is the parent
  // itself (the player rig) its place there is exactly the origin, so the offset keeps its
  // length however far from the world origin the rig has flown.
  glm::vec3 target(0.0f);
  if (TargetObject != Parent()) {
    const glm::mat4 parentToWorld = Parent() != nullptr ? Parent()->AbsoluteMatrix() : glm::mat4(1.0f);
    target = glm::vec3(glm::inverse(parentToWorld) * glm::vec4(TargetObject->AbsolutePosition(), 1.0f));
  }
  const glm::vec3 up = glm::normalize(glm::vec3(Up));
  glm::vec3 offset = RotateAbout(glm::vec3(Position) - target, {.axis = up, .degrees = turnAngle});
  if (pitchDelta != 0.0f) {
    const glm::vec3 across = glm::cross(up, offset);
    if (glm::length(across) > 0.0f)
      offset = RotateAbout(offset, {.axis = glm::normalize(across), .degrees = pitchDelta});
  }
  Position = glm::vec4(target + offset, 1.0f);
}

}  // namespace zarven::scene
