#pragma once
// The player's flight: the rig is pushed forward in the direction the camera looks, the camera
// swings around the rig to steer, and rig and camera are held above the terrain.
#include <cstdint>

#include "scene/SceneObjects.h"
#include "scene/View.h"

namespace zarven::game {

// The steering zone the pointer was last moved into (steering): the left and right tenths of
// the view turn the flight that way, the rest flies straight on.
enum class Steering : std::int32_t { kStraight = 0, kTurnLeft = 1, kTurnRight = 2 };

// The steering zone under the pointer at `pointerX` pixels from the view's left edge.
Steering SteeringZone(int pointerX, const scene::ViewSettings& view);

// Forward motion and steering for one frame (the camera's offset is taken before the turn).
void FlyAndSteer(scene::GroupNode& rig, scene::Camera& camera, Steering turnMode, double deltaTime);

// The emitter to the camera, then rig and camera 10 units above the terrain below each.
void FollowTerrain(scene::GroupNode& rig, scene::Camera& camera, scene::Sphere& emitter, const scene::Terrain& terrain);

}  // namespace zarven::game
