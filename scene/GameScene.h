#pragma once
// The game's scene: every object of the scene graph and every part beside it (view, height
// source, materials, font, lightning, frame clock), with every static setting. This is the one place those settings
// live; code changes only what the game's rules say it changes.
#include <array>
#include <memory>

#include "scene/Bolt.h"
#include "scene/SceneObjects.h"
#include "scene/View.h"

namespace zarven::scene {

struct SceneGraph {
  SceneRoot Objects;  // the root; its children are drawn in order, each before its own children
};

class GameScene {
 public:
  GameScene();
  virtual ~GameScene() = default;
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // Components outside the scene graph (owned here, created with the window).
  SceneGraph graph;
  ViewSettings view;
  HeightSource heights;
  MaterialLibrary materials;
  BitmapFont hudFont;
  LightningBolt lightning;

  // Scene objects, in scene-graph order (owned by their parents in graph).
  SkyDome* sky = nullptr;
  GroupNode* squadron = nullptr;
  MeshObject* enemyMaster = nullptr;
  GroupNode* rig = nullptr;
  Sphere* boltEmitter = nullptr;
  Camera* camera = nullptr;
  Terrain* terrain = nullptr;
  Light* light = nullptr;
  HudText* scoreLine = nullptr;
  HudText* titleBanner = nullptr;
  std::array<HudText*, 9> hiscoreLines{};  // the high-score list, rank 1 first
  // Shown only while a game is paused: what happened, and how to go on.
  std::array<HudText*, 3> pauseNotice{};

 private:
  // The description in three parts, in this order.
  void DescribeComponents();  // outside the scene graph
  void DescribeSceneGraph();  // every object, in drawing order
  void DescribeView();        // view
};

}  // namespace zarven::scene
