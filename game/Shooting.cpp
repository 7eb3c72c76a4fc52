#include "game/Shooting.h"

#include <cmath>

namespace zarven::game {
namespace {

constexpr std::int32_t kPointsPerStep = 10;   // for the hit, and again for every full step
constexpr double kPointsDistanceStep = 50.0;  // units of horizontal distance

}  // namespace

void ClassifyPick(scene::TGLBaseSceneObject* picked, PickedFields fields) {
  scene::TGLBaseSceneObject*& PickedProxy = fields.PickedProxy;
  scene::TGLBaseSceneObject*& PickedObject = fields.PickedObject;
  if (picked == nullptr) {
    if (PickedProxy != nullptr) {
      PickedProxy = nullptr;
      PickedObject = nullptr;
    }
    return;
  }
  if (dynamic_cast<scene::TGLProxyObject*>(picked) != nullptr) {
    PickedProxy = picked;
    PickedObject = nullptr;
  } else if (dynamic_cast<scene::TGLCustomSceneObject*>(picked) != nullptr) {
    PickedProxy = nullptr;
    PickedObject = picked;
  }
  // An object of neither class leaves both as they were.
}

std::int32_t PointsForDistance(double horizontalDistance) {
  const auto steps = static_cast<std::int32_t>(horizontalDistance / kPointsDistanceStep + 1.0);  // truncated
  return kPointsPerStep * steps;
}

bool StrikeIfLive(scene::TGLBaseSceneObject* target, const scene::TDummyCube& rig, scene::TSphere& emitter,
                  scene::TGLThorFXManager& bolt, std::int32_t& Score) {
  if (target == nullptr || target->Tag != kLiveEnemy) return false;
  const double dx = static_cast<double>(rig.Position.x) - target->Position.x;
  const double dz = static_cast<double>(rig.Position.z) - target->Position.z;
  const std::int32_t points = PointsForDistance(std::sqrt(dx * dx + dz * dz));
  bolt.Target.x = target->Position.x - rig.Position.x - emitter.Position.x;
  bolt.Target.y = target->Position.y - rig.Position.y - emitter.Position.y;
  bolt.Target.z = target->Position.z - rig.Position.z - emitter.Position.z;
  emitter.Visible = true;
  target->Tag = kStruckEnemy;
  Score += points;
  return true;
}

}  // namespace zarven::game
