#pragma once
// Beside the scene graph: the view's settings, the material library and the frame clock.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "scene/BitmapFont.h"    // the head-up texts' font, BitmapFont
#include "scene/HeightSource.h"  // the terrain's height source, HeightSource
#include "scene/Material.h"
#include "scene/SceneObjects.h"

namespace zarven::scene {

struct Fog {
  glm::vec4 FogColor{1, 1, 1, 1};
  float FogStart = 10, FogEnd = 1000;
};

// The 3D view's settings; its size follows the window's client area.
struct ViewSettings {
  Camera* ActiveCamera = nullptr;
  glm::vec4 BackgroundColor{0, 0, 0, 1};
  bool FogEnable = false;
  Fog FogEnvironment;
  bool FaceCulling = true, Lighting = true;
  int Width = 0, Height = 0;  // pixels, set by the window
};

struct MaterialEntry {
  std::string Name;
  MaterialSettings Material;
  glm::vec3 TextureOffset{0, 0, 0};
  glm::vec3 TextureScale{1, 1, 1};
  std::string Texture2Name;
};

class MaterialLibrary {
 public:
  std::vector<MaterialEntry> Materials;
  MaterialEntry* ByName(const std::string& name);
};

// The frame clock: forms the time since it started and the time since its previous tick.
class FrameClock {
 public:
  bool Enabled = true;
  double TimeMultiplier = 1.0;
  // Lets effect managers progress; runs on every tick.
  std::function<void(double deltaTime, double newTime)> onEffects;
  std::function<void(double deltaTime, double newTime)> onFrame;

  // One tick at the counter reading `counterSeconds`; the first tick starts the clock at 0.
  void Tick(double counterSeconds);
  double CurrentTime() const { return current_; }

 private:
  bool started_ = false;
  double origin_ = 0.0, current_ = 0.0;
};

}  // namespace zarven::scene
