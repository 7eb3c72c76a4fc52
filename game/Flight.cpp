/*
 * Per-frame flight: the pointer's x picks a steering zone, FlyAndSteer moves the rig against the
 * camera's horizontal offset and orbits the camera to turn, and FollowTerrain then lifts rig and
 * camera clear of the ground.
 */
#include "game/Flight.h"

namespace zarven::game {
namespace {

constexpr float kSpeedFactor = 2.0f;  // the rig moves by this times the camera's horizontal offset per second
constexpr float kTurnFactor = 30.0f;  // degrees per unit of frame factor: 60 degrees a second
constexpr float kClearance = 10.0f;
constexpr int kZoneDivisor = 10;

}  // namespace

Steering SteeringZone(int pointerX, const scene::ViewSettings& view) {
  // With a view 800 wide, x below 80 turns left and x above 720 turns right.
  if (pointerX < view.Width / kZoneDivisor) return Steering::kTurnLeft;
  if (pointerX > (9 * view.Width) / kZoneDivisor) return Steering::kTurnRight;
  return Steering::kStraight;
}

void FlyAndSteer(scene::GroupNode& rig, scene::Camera& camera, Steering turnMode, double deltaTime) {
  // At 60 frames a second f is about 0.033, so each turn step is about 1 degree.
  const float f = static_cast<float>(kSpeedFactor * deltaTime);
  const float cx = camera.Position.x, cz = camera.Position.z;
  rig.MoveBy(-cx * f, 0.0f, -cz * f);
  if (turnMode == Steering::kTurnLeft) camera.OrbitTarget(/*pitchDelta=*/0.0f, /*turnAngle=*/kTurnFactor * f);
  if (turnMode == Steering::kTurnRight) camera.OrbitTarget(/*pitchDelta=*/0.0f, /*turnAngle=*/-kTurnFactor * f);
}

void FollowTerrain(scene::GroupNode& rig, scene::Camera& camera, scene::Sphere& emitter,
                   const scene::Terrain& terrain) {
  emitter.Position.x = camera.Position.x;
  emitter.Position.y = camera.Position.y;
  emitter.Position.z = camera.Position.z;
  rig.Position.y = terrain.HeightUnder(glm::vec3(rig.Position)) + kClearance;
  const glm::vec3 cameraWorld = glm::vec3(rig.Position) + glm::vec3(camera.Position);
  // The camera's y is relative to the rig, so the rig's new height is subtracted to put the camera
  // 10 above the ground under its world place.
  camera.Position.y = terrain.HeightUnder(cameraWorld) + kClearance - rig.Position.y;
}

}  // namespace zarven::game
