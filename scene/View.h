#pragma once
// Beside the scene graph: the view's settings and the material library.
#include <cstdint>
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

}  // namespace zarven::scene
