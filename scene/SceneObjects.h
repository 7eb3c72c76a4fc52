#pragma once
// The kinds of scene object the game's scene is made of.
#include <vector>

#include "scene/Material.h"
#include "scene/SceneObject.h"

namespace zarven::scene {

class HeightSource;
class BitmapFont;
class LightningBolt;

// A group node; draws nothing at run time.
class GroupNode : public DrawnObject {
 public:
  void Accept(SceneVisitor& visitor) override;
};

struct SkyBand {
  float StartAngle = 0, StopAngle = 0;  // elevations in degrees
  glm::vec4 StartColor{1, 1, 1, 1}, StopColor{1, 1, 1, 1};
  int Slices = 12;
  int Stacks = 1;
};

// The sky, drawn first and centred on the eye.
class SkyDome : public DrawnObject {
 public:
  std::vector<SkyBand> Bands;
  void Accept(SceneVisitor& visitor) override;
};

}  // namespace zarven::scene

#include "scene/MeshObject.h"  // the mesh object, MeshObject

namespace zarven::scene {

// Draws its master's mesh (and effects) under its own placement.
class ProxyObject : public SceneObject {
 public:
  SceneObject* MasterObject = nullptr;
  void Accept(SceneVisitor& visitor) override;
};

class Sphere : public DrawnObject {
 public:
  float Radius = 0.5f;
  int Slices = 16, Stacks = 16;
  MaterialSettings Material;
  // The lightning effect it carries, bound to a manager (none when null).
  LightningBolt* bolt = nullptr;
  void Accept(SceneVisitor& visitor) override;
};

class Camera : public SceneObject {
 public:
  float DepthOfView = 100.0f;
  float FocalLength = 50.0f;
  SceneObject* TargetObject = nullptr;

  // Swings the camera around its target: the offset from the target is turned right-handed by
  // `turnAngle` degrees about the camera's Up, then pitched by `pitchDelta` degrees about the
  // horizontal axis across the view. Nothing happens without a target.
  void OrbitTarget(float pitchDelta, float turnAngle);
  void Accept(SceneVisitor& visitor) override;
};

class Light : public SceneObject {
 public:
  glm::vec4 Ambient{0, 0, 0, 1};
  glm::vec4 Diffuse{1, 1, 1, 1};
  bool Shining = true;
  void Accept(SceneVisitor& visitor) override;
};

}  // namespace zarven::scene

#include "scene/Terrain.h"  // the height-map landscape, Terrain

namespace zarven::scene {

// Text drawn flat over the view; Position is in view pixels from the top-left corner.
class HudText : public DrawnObject {
 public:
  std::string Text;
  BitmapFont* Font = nullptr;
  void Accept(SceneVisitor& visitor) override;
};

// The root of the scene graph.
class SceneRoot : public SceneObject {};

}  // namespace zarven::scene
