#pragma once
// A shot: what the pick found is remembered in one of two fields, and a live enemy held
// there is struck by lightning from the player's position and scores by its distance.
#include <cstdint>

#include "game/Squadron.h"  // the enemies' state codes
#include "scene/Bolt.h"
#include "scene/SceneObjects.h"

namespace zarven::game {

// The two fields in which a shot remembers what its pick found, named as the window names them,
// so that a call says which is which: ClassifyPick(hit, {.pickedProxy = ..., .pickedObject = ...}).
struct PickedFields {
  scene::SceneObject*& pickedProxy;
  scene::SceneObject*& pickedObject;
};

// Updates the two remembered objects from a pick result: a proxy gives (proxy, none), any other
// drawable object (none, object); an empty pick clears both only while a proxy was held.
void ClassifyPick(scene::SceneObject* picked, PickedFields fields);

// 10 points plus 10 for every full 50 units of horizontal distance.
std::int32_t PointsForDistance(double horizontalDistance);

// Strikes `target` when it is a live enemy: the bolt is aimed at it and shown, it is marked
// struck and the score grows. Returns whether it struck.
bool StrikeIfLive(scene::SceneObject* target, const scene::GroupNode& rig, scene::Sphere& emitter,
                  scene::LightningBolt& bolt, std::int32_t& score);

}  // namespace zarven::game
