#include "game/Squadron.h"

#include <cmath>

#include "game/Random.h"

namespace zarven::game {
namespace {

// Assigning a direction copies x, y and z; a zero vector says nothing about a direction and is
// ignored.
void AssignDirection(glm::vec4& to, const glm::vec4& from) {
  if (from.x == 0.0f && from.y == 0.0f && from.z == 0.0f) return;
  to.x = from.x;
  to.y = from.y;
  to.z = from.z;
}

bool OutOfRange(const scene::TGLBaseSceneObject& enemy, const scene::TDummyCube& rig) {
  return std::abs(static_cast<double>(enemy.Position.x) - rig.Position.x) > kEnemyRange ||
         std::abs(static_cast<double>(enemy.Position.z) - rig.Position.z) > kEnemyRange;
}

}  // namespace

void SetUpMaster(scene::TFreeForm& feind, const std::string& meshFile) {
  feind.LoadFromFile(meshFile);
  feind.Scale.x = feind.Scale.y = feind.Scale.z = kMasterScale;
  feind.Position.y = kFlightHeight;
  feind.SetRollAngle(static_cast<float>(RandomInt(360)));
}

void AddFeinde(scene::TDummyCube& group, scene::TFreeForm& feind) {
  for (int i = 0; i < kProxyCount; ++i) {
    auto* p = group.NewChild<scene::TGLProxyObject>();
    p->MasterObject = &feind;
    AssignDirection(p->Direction, feind.Direction);
    AssignDirection(p->Up, feind.Up);
    // The draws come in the order size, x, z, heading.
    const auto k = static_cast<float>(RandomReal() + 0.2);
    p->Scale.x = feind.Scale.x * k;
    p->Scale.y = feind.Scale.y * k;
    p->Scale.z = feind.Scale.z * k;
    const std::int32_t x = RandomInt(1024) - 512;
    const std::int32_t z = RandomInt(1024) - 512;
    p->Position.x = static_cast<float>(x);
    p->Position.y = kFlightHeight;
    p->Position.z = static_cast<float>(z);
    p->SetRollAngle(static_cast<float>(RandomInt(360)));
    p->Tag = kLiveEnemy;
    p->Name = "Feind" + std::to_string(i);
  }
}

void RespawnEnemy(scene::TGLBaseSceneObject& enemy, const scene::TDummyCube& rig) {
  enemy.Direction.x = 0.0f;
  enemy.Direction.y = 1.0f;
  enemy.Direction.z = 0.0f;
  enemy.Position.x = rig.Position.x;
  enemy.Position.y = kFlightHeight;
  enemy.Position.z = rig.Position.z;
  enemy.SetRollAngle(static_cast<float>(RandomInt(360)));
  // Direction x Up is minus the heading, so this lands behind the rig's axis, facing it.
  enemy.StepSideways(kPutBackDistance);
  enemy.Tag = kLiveEnemy;
}

void EnemyStep(scene::TDummyCube& group, const scene::TDummyCube& rig, scene::TSphere& emitter,
               scene::TGLThorFXManager& bolt, double deltaTime) {
  const int n = group.ChildCount();
  for (int i = 0; i < n; ++i) {
    scene::TGLBaseSceneObject& e = *group.ChildAt(i);
    // Minus Direction x Up is the heading: forward at full speed.
    e.StepSideways(static_cast<float>(-kEnemySpeed * deltaTime));
    if (SinksAsStruck(e.Tag)) {
      e.TurnBy(-kStruckBend);
      // From the emitter to the enemy; rig and emitter are only ever moved, never turned.
      bolt.Target.x = e.Position.x - rig.Position.x - emitter.Position.x;
      bolt.Target.y = e.Position.y - rig.Position.y - emitter.Position.y;
      bolt.Target.z = e.Position.z - rig.Position.z - emitter.Position.z;
    }
    if (e.Position.y < 0.0f) {
      RespawnEnemy(e, rig);
      emitter.Visible = false;
    }
    if (OutOfRange(e, rig)) RespawnEnemy(e, rig);
  }
}

}  // namespace zarven::game
