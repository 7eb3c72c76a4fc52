/*
 * Settles a shot: ClassifyPick sorts the pick into the proxy or object field, and StrikeIfLive
 * scores and marks a live enemy held there, aiming the bolt from the rig.
 */
#include "game/Shooting.h"

#include <cmath>

namespace zarven::game {
namespace {

constexpr std::int32_t kPointsPerStep = 10;   // for the hit, and again for every full step
constexpr double kPointsDistanceStep = 50.0;  // units of horizontal distance

}  // namespace

void ClassifyPick(scene::SceneObject* picked, PickedFields fields) {
  scene::SceneObject*& pickedProxy = fields.pickedProxy;
  scene::SceneObject*& pickedObject = fields.pickedObject;
  // An empty pick after a plain object was hit keeps that object remembered; only a held proxy
  // clears both.
  if (picked == nullptr) {
    if (pickedProxy != nullptr) {
      pickedProxy = nullptr;
      pickedObject = nullptr;
    }
    return;
  }
  if (dynamic_cast<scene::ProxyObject*>(picked) != nullptr) {
    pickedProxy = picked;
    pickedObject = nullptr;
  } else if (dynamic_cast<scene::DrawnObject*>(picked) != nullptr) {
    pickedProxy = nullptr;
    pickedObject = picked;
  }
  // An object of neither class leaves both as they were.
}

std::int32_t PointsForDistance(double horizontalDistance) {
  // 120 units gives 2.4 + 1 = 3.4, truncated to 3 steps, so 30 points.
  const auto steps = static_cast<std::int32_t>(horizontalDistance / kPointsDistanceStep + 1.0);  // truncated
  return kPointsPerStep * steps;
}

bool StrikeIfLive(scene::SceneObject* target, const scene::GroupNode& rig, scene::Sphere& emitter,
                  scene::LightningBolt& bolt, std::int32_t& score) {
  // Only the live tag strikes, and the tag becomes struck below, so the same target is not struck
  // again while it keeps that tag.
  if (target == nullptr || target->Tag != kLiveEnemy) return false;
  const double dx = static_cast<double>(rig.Position.x) - target->Position.x;
  const double dz = static_cast<double>(rig.Position.z) - target->Position.z;
  const std::int32_t points = PointsForDistance(std::sqrt(dx * dx + dz * dz));
  AimBolt(bolt, *target, rig, emitter);
  emitter.Visible = true;
  target->Tag = kStruckEnemy;
  score += points;
  return true;
}

}  // namespace zarven::game
