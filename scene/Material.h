#pragma once
// Materials as the scene describes them: colours of the front and back faces, an optional
// texture, or a reference to an entry of a material library.
#include <glm/glm.hpp>
#include <string>

#include "scene/TextureImage.h"

namespace zarven::scene {

struct TGLFaceProperties {
  glm::vec4 Ambient{0.2f, 0.2f, 0.2f, 1.0f};
  glm::vec4 Diffuse{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec4 Emission{0.0f, 0.0f, 0.0f, 1.0f};
};

enum class TGLMagFilter { maNearest, maLinear };
enum class TGLMinFilter { miNearest, miLinear, miLinearMipmapLinear };
enum class TGLTextureMode { tmDecal, tmModulate, tmBlend, tmReplace };
enum class TGLTextureFormat { tfDefault, tfRGBA, tfLuminance };

struct TGLTexture {
  bool Disabled = true;
  TGLMagFilter MagFilter = TGLMagFilter::maLinear;
  TGLMinFilter MinFilter = TGLMinFilter::miLinearMipmapLinear;
  TGLTextureMode TextureMode = TGLTextureMode::tmDecal;
  TGLTextureFormat TextureFormat = TGLTextureFormat::tfDefault;
  TGLTextureImage Image;  // the picture; loaded from a file at start-up where the game has one
};

class TGLMaterialLibrary;

struct TGLMaterial {
  TGLFaceProperties FrontProperties;
  TGLTexture Texture;
  // Set when the material is taken from a library entry instead of the fields above.
  TGLMaterialLibrary* MaterialLibrary = nullptr;
  std::string LibMaterialName;
};

}  // namespace zarven::scene
