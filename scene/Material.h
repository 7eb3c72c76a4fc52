#pragma once
// Materials as the scene describes them: colours of the front and back faces, an optional
// texture, or a reference to an entry of a material library.
#include <glm/glm.hpp>
#include <string>

#include "scene/Picture.h"

namespace zarven::scene {

struct FaceColors {
  glm::vec4 Ambient{0.2f, 0.2f, 0.2f, 1.0f};
  glm::vec4 Diffuse{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec4 Emission{0.0f, 0.0f, 0.0f, 1.0f};
};

enum class Magnification { kNearest, kLinear };
enum class Minification { kNearest, kLinear, kLinearMipmapLinear };
enum class TextureBlend { kDecal, kModulate, kBlend, kReplace };
enum class TexelFormat { kDefault, kRgba, kLuminance };

struct TextureSettings {
  bool Disabled = true;
  Magnification MagFilter = Magnification::kLinear;
  Minification MinFilter = Minification::kLinearMipmapLinear;
  TextureBlend TextureMode = TextureBlend::kDecal;
  TexelFormat TextureFormat = TexelFormat::kDefault;
  // The picture; loaded from a file at start-up where the game has one.
  Picture Image{MissingFile::kEmpty};
};

class MaterialLibrary;

struct MaterialSettings {
  FaceColors FrontProperties;
  TextureSettings Texture;
  // Set when the material is taken from a library entry instead of the fields above.
  MaterialLibrary* Library = nullptr;
  std::string LibMaterialName;
};

}  // namespace zarven::scene
