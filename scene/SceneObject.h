#pragma once
// The scene-object model: a node with a frame (Position, Direction, Up, Scale in its parent's
// axes), visibility, a tag, a name and ordered children, and the operations the game uses.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace zarven::scene {

class SceneVisitor;

class SceneObject {
 public:
  SceneObject() = default;
  virtual ~SceneObject() = default;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // Single precision, in the parent's axes; w = 1 for a point, 0 for a direction.
  glm::vec4 Position{0, 0, 0, 1};
  glm::vec4 Direction{0, 0, 1, 0};
  glm::vec4 Up{0, 1, 0, 0};
  glm::vec4 Scale{1, 1, 1, 0};
  bool Visible = true;
  std::int32_t Tag = 0;
  std::string Name;

  SceneObject* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* ChildAt(int index) const { return children_.at(static_cast<size_t>(index)).get(); }

  // Creates an object of class T owned by this node as its last child.
  template <class T>
  T* NewChild() {
    auto child = std::make_unique<T>();
    T* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    return raw;
  }

  // The own axes in the parent's axes: x along Up x Direction, y along Up, z along Direction,
  // each stretched by its component of Scale; origin at Position.
  glm::mat4 LocalMatrix() const;
  // The own axes in world axes (through every ancestor).
  glm::mat4 AbsoluteMatrix() const;
  glm::vec3 AbsolutePosition() const;

  // Position += (dx, dy, dz) in the parent's axes.
  void MoveBy(float dx, float dy, float dz);
  // Position += distance * (Direction x Up).
  void StepSideways(float distance);
  // Direction and Up turned right-handed by -angle degrees about the own Up.
  void TurnBy(float angle);
  // Rotation about the own Direction, in degrees; assigning a different value turns Up and
  // Direction right-handed by (new - current) about Direction.
  float RollAngle() const { return rollAngle_; }
  void SetRollAngle(float degrees);

  virtual void Accept(SceneVisitor& visitor);

 private:
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  float rollAngle_ = 0.0f;
};

// Every object class that draws something derives from this one.
class DrawnObject : public SceneObject {
 public:
  void Accept(SceneVisitor& visitor) override;
};

// A turn by `degrees` about the unit axis `axis`, right-handed (counter-clockwise seen from the
// axis's tip). Callers name the fields, so that the axis and the vector turned cannot trade
// places: RotateAbout(v, {.axis = {0, 1, 0}, .degrees = 30}).
struct Rotation {
  glm::vec3 axis;
  double degrees = 0;
};

// v turned by `rotation`.
glm::vec3 RotateAbout(const glm::vec3& v, const Rotation& rotation);

}  // namespace zarven::scene
