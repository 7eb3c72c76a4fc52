#pragma once
// The enemy squadron: the master mesh object and its 25 proxies under one group node. Live
// enemies fly straight and level; a struck one noses over into a loop until it drops below
// the ground plane; enemies that drop below 0 or leave the player's range are put back around
// the player, so that the squadron stays with the player wherever the flight goes.
#include <cstdint>
#include <string>

#include "scene/Bolt.h"
#include "scene/SceneObjects.h"

namespace zarven::game {

constexpr int kProxyCount = 25;
constexpr float kMasterScale = 0.1f;
constexpr float kFlightHeight = 34.0f;
constexpr double kEnemySpeed = 150.0;   // units per second
constexpr float kStruckBend = 1.0f;     // degrees per frame
constexpr double kEnemyRange = 2048.0;  // along x or z from the player rig
constexpr float kPutBackDistance = 1024.0f;

// An enemy's state, kept in its Tag. Only a live enemy can be struck; a struck one sinks until it
// is put back into play, live again.
enum EnemyState : std::int32_t { kStruckEnemy = 98, kLiveEnemy = 99 };

// The enemy step takes every Tag below kLiveEnemy for a struck enemy.
constexpr bool SinksAsStruck(std::int32_t tag) { return tag < kLiveEnemy; }

// The master's set-up at start-up, in this order: its mesh from `meshFile`, its size, its
// height and its heading (the program's first random draw). A mesh that cannot be read
// throws before anything else changes.
void SetUpEnemyMaster(scene::MeshObject& master, const std::string& meshFile);

// Creates the 25 proxies of `master` as the last children of `group`, named Feind0 to
// Feind24, each with its own size, place in the square around the origin, and heading.
void AddEnemyProxies(scene::GroupNode& group, scene::MeshObject& master);

// Puts one enemy back into play: live, level, 1024 units from the vertical axis through the
// player rig and heading straight across it.
//
// The place is taken around the rig, not around the world's origin: the landscape repeats
// every 1024 units, so the player cannot tell where the origin is, and an enemy put back there
// would be out of range again at once as soon as the rig is more than 3072 units away, leaving
// the sky empty for the rest of the game.
void RespawnEnemy(scene::SceneObject& enemy, const scene::GroupNode& rig);

// Aims the bolt from its emitter to `enemy`: the bolt's end lies in the emitter's own axes,
// and the rig and the emitter are only ever moved, never turned.
void AimBolt(scene::LightningBolt& bolt, const scene::SceneObject& enemy, const scene::GroupNode& rig,
             const scene::Sphere& emitter);

// One frame of the squadron, with the frame's time in seconds: every enemy flies on, struck
// ones bend downward with the bolt kept on them, and enemies below 0 or out of the rig's
// range are put back (from below 0 also hiding the bolt).
void EnemyStep(scene::GroupNode& group, const scene::GroupNode& rig, scene::Sphere& emitter, scene::LightningBolt& bolt,
               double deltaTime);

}  // namespace zarven::game
