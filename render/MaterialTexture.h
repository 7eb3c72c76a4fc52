#pragma once
// The OpenGL texture of a material: made from the material's texture image and settings the
// first time it is needed, and again whenever the image changes.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "render/gl/GlObjects.h"
#include "scene/Material.h"

namespace zarven::render {

class MaterialTexture {
 public:
  // Binds the texture of `texture` to texture unit `unit` (0, 1, ...), making it first if the
  // image changed. False, with nothing bound, when the texture is switched off or has no image.
  // A grey (luminance) texture is stored as one channel spread over red, green and blue when
  // sampled, or with `greyAsRgba` as four channels: the same colours either way.
  bool Bind(const scene::TextureSettings& texture, int unit, bool greyAsRgba = false);

  // What a mipmapped texture looks like far away, where trilinear filtering reads only its
  // smallest mip level: that level's colour (the levels are rounded as they are made, so it is
  // a few levels off the image's mean). None for a texture without mipmaps.
  const std::optional<glm::vec4>& FarColour() const { return farColour_; }

 private:
  void Upload(const scene::TextureSettings& texture, bool greyAsRgba);

  gl::Texture name_;
  std::uint64_t version_ = 0;  // the image version the texture was made from
  scene::TexelFormat format_ = scene::TexelFormat::kDefault;
  bool greyAsRgba_ = false;
  std::optional<glm::vec4> farColour_;
};

}  // namespace zarven::render
