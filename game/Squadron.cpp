/*
 * Sets up the enemy master mesh and its proxies, then moves the whole group each frame.
 * SetUpEnemyMaster must run before AddEnemyProxies, because each proxy copies the master's scale,
 * direction and up. EnemyStep moves every child forward and bends the struck ones while keeping
 * the bolt on them. It sends any enemy that falls below y 0 or strays past kEnemyRange back
 * through RespawnEnemy.
 */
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

bool OutOfRange(const scene::SceneObject& enemy, const scene::GroupNode& rig) {
  // The casts to double match kEnemyRange. For example, an enemy at x 2500 with the rig at 400 is
  // 2100 away, which is over 2048, so it counts as out.
  return std::abs(static_cast<double>(enemy.Position.x) - rig.Position.x) > kEnemyRange ||
         std::abs(static_cast<double>(enemy.Position.z) - rig.Position.z) > kEnemyRange;
}

}  // namespace

void SetUpEnemyMaster(scene::MeshObject& master, const std::string& meshFile) {
  master.LoadFromFile(meshFile);
  master.Scale.x = master.Scale.y = master.Scale.z = kMasterScale;
  master.Position.y = kFlightHeight;
  master.SetRollAngle(static_cast<float>(RandomInt(360)));
}

void AddEnemyProxies(scene::GroupNode& group, scene::MeshObject& master) {
  for (int i = 0; i < kProxyCount; ++i) {
    auto* p = group.NewChild<scene::ProxyObject>();
    p->MasterObject = &master;
    AssignDirection(p->Direction, master.Direction);
    AssignDirection(p->Up, master.Up);
    // The draws come in the order size, x, z, heading.
    const auto k = static_cast<float>(RandomReal() + 0.2);
    p->Scale.x = master.Scale.x * k;
    p->Scale.y = master.Scale.y * k;
    p->Scale.z = master.Scale.z * k;
    // Subtracting 512 centres the draws on the origin: a draw of 0 gives -512 and a draw of 512
    // gives 0.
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

void RespawnEnemy(scene::SceneObject& enemy, const scene::GroupNode& rig) {
  // The direction is reset before rolling and stepping, so the sideways step starts from the same
  // level axis every time.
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

void AimBolt(scene::LightningBolt& bolt, const scene::SceneObject& enemy, const scene::GroupNode& rig,
             const scene::Sphere& emitter) {
  // Subtracting the rig's and the emitter's positions turns world coordinates into the emitter's
  // axes. For example, an enemy at x 100 with the rig at 40 and the emitter at 5 gives 55.
  bolt.Target.x = enemy.Position.x - rig.Position.x - emitter.Position.x;
  bolt.Target.y = enemy.Position.y - rig.Position.y - emitter.Position.y;
  bolt.Target.z = enemy.Position.z - rig.Position.z - emitter.Position.z;
}

void EnemyStep(scene::GroupNode& group, const scene::GroupNode& rig, scene::Sphere& emitter, scene::LightningBolt& bolt,
               double deltaTime) {
  const int n = group.ChildCount();
  for (int i = 0; i < n; ++i) {
    scene::SceneObject& e = *group.ChildAt(i);
    // Minus Direction x Up is the heading: forward at full speed.
    e.StepSideways(static_cast<float>(-kEnemySpeed * deltaTime));
    if (SinksAsStruck(e.Tag)) {
      e.TurnBy(-kStruckBend);
      AimBolt(bolt, e, rig, emitter);
    }
    if (e.Position.y < 0.0f) {
      RespawnEnemy(e, rig);
      emitter.Visible = false;
    }
    // This check runs after any respawn above, which placed the enemy only kPutBackDistance from
    // the rig.
    if (OutOfRange(e, rig)) RespawnEnemy(e, rig);
  }
}

}  // namespace zarven::game
