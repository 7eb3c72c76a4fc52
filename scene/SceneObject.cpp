/*
 * Builds an object's matrices from its frame and moves, turns and rolls that frame in place.
 * AbsoluteMatrix chains each parent's local matrix, and RotateAbout serves both the turn and the
 * roll.
 */
#include "scene/SceneObject.h"

#include <cmath>
#include <numbers>

#include "scene/SceneVisitor.h"

namespace zarven::scene {

glm::vec3 RotateAbout(const glm::vec3& v, const Rotation& rotation) {
  const double t = rotation.degrees * std::numbers::pi / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  const glm::dvec3 dv(v), du(rotation.axis);
  // Rodrigues' rotation in double precision, correct only for a unit axis.
  const glm::dvec3 r = dv * c + glm::cross(du, dv) * s + du * glm::dot(du, dv) * (1.0 - c);
  return glm::vec3(r);
}

glm::mat4 SceneObject::LocalMatrix() const {
  const glm::vec3 up(Up), dir(Direction);
  // Nothing is normalized here. Before Scale, the columns are orthonormal only while Up and
  // Direction are unit length and perpendicular.
  const glm::vec3 x = glm::cross(up, dir);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(x * Scale.x, 0.0f);
  m[1] = glm::vec4(up * Scale.y, 0.0f);
  m[2] = glm::vec4(dir * Scale.z, 0.0f);
  m[3] = glm::vec4(glm::vec3(Position), 1.0f);
  return m;
}

glm::mat4 SceneObject::AbsoluteMatrix() const {
  return parent_ != nullptr ? parent_->AbsoluteMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 SceneObject::AbsolutePosition() const {
  // Only the parents' matrices apply; the object's own Scale and axes do not move its origin.
  return parent_ != nullptr ? glm::vec3(parent_->AbsoluteMatrix() * glm::vec4(glm::vec3(Position), 1.0f))
                            : glm::vec3(Position);
}

void SceneObject::MoveBy(float dx, float dy, float dz) {
  Position.x += dx;
  Position.y += dy;
  Position.z += dz;
}

void SceneObject::StepSideways(float distance) {
  // Direction x Up is minus the local x axis, so a positive distance moves against it.
  const glm::vec3 side = glm::cross(glm::vec3(Direction), glm::vec3(Up));
  Position.x += distance * side.x;
  Position.y += distance * side.y;
  Position.z += distance * side.z;
}

void SceneObject::TurnBy(float angle) {
  const glm::vec3 axis = glm::normalize(glm::vec3(Up));
  Direction =
      glm::vec4(RotateAbout(glm::vec3(Direction), {.axis = axis, .degrees = -static_cast<double>(angle)}), 0.0f);
}

void SceneObject::SetRollAngle(float degrees) {
  // Up turns by the difference, so going from 0 to 30 and then to 10 turns it by 30 and then by
  // -20.
  if (degrees == rollAngle_) return;
  const glm::vec3 axis = glm::normalize(glm::vec3(Direction));
  Up =
      glm::vec4(RotateAbout(glm::vec3(Up), {.axis = axis, .degrees = static_cast<double>(degrees) - rollAngle_}), 0.0f);
  rollAngle_ = degrees;
}

void SceneObject::Accept(SceneVisitor& visitor) { visitor.Visit(*this); }
void DrawnObject::Accept(SceneVisitor& visitor) { visitor.Visit(*this); }

}  // namespace zarven::scene
