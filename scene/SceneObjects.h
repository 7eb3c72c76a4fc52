#pragma once
// The kinds of scene object the game's scene is made of.
#include <vector>

#include "scene/Material.h"
#include "scene/SceneObject.h"

namespace zarven::scene {

class TGLBitmapHDS;
class TBitmapFont;
class TGLThorFXManager;

// A group node; draws nothing at run time.
class TDummyCube : public TGLCustomSceneObject {
 public:
  void Accept(SceneVisitor& visitor) override;
};

struct TSkyDomeBand {
  float StartAngle = 0, StopAngle = 0;  // elevations in degrees
  glm::vec4 StartColor{1, 1, 1, 1}, StopColor{1, 1, 1, 1};
  int Slices = 12;
  int Stacks = 1;
};

// The sky, drawn first and centred on the eye.
class TSkyDome : public TGLCustomSceneObject {
 public:
  std::vector<TSkyDomeBand> Bands;
  void Accept(SceneVisitor& visitor) override;
};

}  // namespace zarven::scene

#include "scene/MeshObject.h"  // the mesh object, TFreeForm

namespace zarven::scene {

// Draws its master's mesh (and effects) under its own placement.
class TGLProxyObject : public TGLBaseSceneObject {
 public:
  TGLBaseSceneObject* MasterObject = nullptr;
  void Accept(SceneVisitor& visitor) override;
};

class TSphere : public TGLCustomSceneObject {
 public:
  float Radius = 0.5f;
  int Slices = 16, Stacks = 16;
  TGLMaterial Material;
  // The lightning effect it carries, bound to a manager (none when null).
  TGLThorFXManager* ThorFX = nullptr;
  void Accept(SceneVisitor& visitor) override;
};

class TGLCamera : public TGLBaseSceneObject {
 public:
  float DepthOfView = 100.0f;
  float FocalLength = 50.0f;
  TGLBaseSceneObject* TargetObject = nullptr;

  // Swings the camera around its target: the offset from the target is turned right-handed by
  // `turnAngle` degrees about the camera's Up, then pitched by `pitchDelta` degrees about the
  // horizontal axis across the view. Nothing happens without a target.
  void OrbitTarget(float pitchDelta, float turnAngle);
  void Accept(SceneVisitor& visitor) override;
};

class TGLLightSource : public TGLBaseSceneObject {
 public:
  glm::vec4 Ambient{0, 0, 0, 1};
  glm::vec4 Diffuse{1, 1, 1, 1};
  bool Shining = true;
  void Accept(SceneVisitor& visitor) override;
};

}  // namespace zarven::scene

#include "scene/Terrain.h"  // the height-map landscape, TTerrainRenderer

namespace zarven::scene {

// Text drawn flat over the view; Position is in view pixels from the top-left corner.
class THUDText : public TGLCustomSceneObject {
 public:
  std::string Text;
  TBitmapFont* BitmapFont = nullptr;
  void Accept(SceneVisitor& visitor) override;
};

// The root of the scene graph.
class TGLSceneRoot : public TGLBaseSceneObject {};

}  // namespace zarven::scene
