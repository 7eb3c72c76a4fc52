#pragma once
// Draws the scene into the current OpenGL 3.3 core context: clears to the background colour,
// then draws every visible object in scene-graph order, each before its own children.
// The renderer reads the scene; it never changes it.
#include <memory>

#include "render/BoltDrawer.h"
#include "render/HudTextDrawer.h"
#include "render/LitDrawer.h"
#include "render/MeshDrawer.h"
#include "render/RenderStats.h"
#include "render/RendererTuning.h"
#include "render/SkyDomeDrawer.h"
#include "render/TerrainDrawer.h"
#include "scene/FrameView.h"
#include "scene/GameScene.h"

namespace zarven::render {

class Renderer {
 public:
  Renderer();  // needs the context current
  RenderStats Render(scene::SceneGraph& scene, const scene::ViewSettings& viewer, int width, int height);

  // The shortcuts in use (all by default).
  const RendererTuning& Tuning() const { return tuning_; }
  void SetTuning(const RendererTuning& tuning) { tuning_ = tuning; }

  const LitDrawer& Lit() const { return lit_; }
  const TerrainDrawer& Terrain() const { return terrain_; }

 private:
  friend class DrawVisitor;
  RendererTuning tuning_;
  ColoredProgram colored_;
  LitDrawer lit_;
  MeshDrawer meshes_{lit_};
  SkyDomeDrawer sky_;
  BoltDrawer bolt_;
  HudTextDrawer hud_;
  TerrainDrawer terrain_;
  LitMesh unitSphere_;
  int sphereSlices_ = 0, sphereStacks_ = 0;
};

// A unit sphere's triangles (positions equal normals) with the sphere's Slices and Stacks.
void BuildUnitSphere(const scene::Sphere& sphere, std::vector<glm::vec3>& positions, std::vector<unsigned>& indices);

}  // namespace zarven::render
