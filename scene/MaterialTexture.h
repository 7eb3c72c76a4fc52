#pragma once
// The OpenGL texture of a material: made from the material's texture image and settings the
// first time it is needed, and again whenever the image changes.
#include <cstdint>

#include "scene/Material.h"
#include "scene/gl/GlObjects.h"

namespace zarven::scene {

class MaterialTexture {
 public:
  // Binds the texture of `texture` to texture unit `unit` (0, 1, ...), making it first if the
  // image changed. False, with nothing bound, when the texture is switched off or has no image.
  bool Bind(const TGLTexture& texture, int unit);

 private:
  void Upload(const TGLTexture& texture);

  gl::Texture name_;
  std::uint64_t version_ = 0;  // the image version the texture was made from
  TGLTextureFormat format_ = TGLTextureFormat::tfDefault;
};

}  // namespace zarven::scene
