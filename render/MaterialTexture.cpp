#include "render/MaterialTexture.h"

#include <algorithm>
#include <vector>

#include "render/gl/TextureFilters.h"

namespace zarven::render {

namespace {

// The mean colour of the smallest mip level of the bound texture (1 x 1, or a row or column of
// texels when the image is not square), as the sampler returns it.
glm::vec4 SmallestLevelColour(int width, int height, bool luminance) {
  int level = 0;
  while ((width >> (level + 1)) > 0 || (height >> (level + 1)) > 0) ++level;
  const std::size_t w = static_cast<std::size_t>(std::max(1, width >> level));
  const std::size_t h = static_cast<std::size_t>(std::max(1, height >> level));
  std::vector<std::uint8_t> texels(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glm::dvec4 sum(0.0);
  for (std::size_t k = 0; k < texels.size(); k += 4)
    sum += luminance ? glm::dvec4(texels[k], texels[k], texels[k], 255)
                     : glm::dvec4(texels[k], texels[k + 1], texels[k + 2], texels[k + 3]);
  return glm::vec4(sum / (255.0 * static_cast<double>(w * h)));
}

}  // namespace

bool MaterialTexture::Bind(const scene::TextureSettings& texture, int unit, bool greyAsRgba) {
  if (texture.Disabled || texture.Image.Empty()) return false;
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  if (!name_ || version_ != texture.Image.Version() || format_ != texture.TextureFormat || greyAsRgba_ != greyAsRgba)
    Upload(texture, greyAsRgba);
  glBindTexture(GL_TEXTURE_2D, name_.get());
  glActiveTexture(GL_TEXTURE0);
  return true;
}

void MaterialTexture::Upload(const scene::TextureSettings& texture, bool greyAsRgba) {
  const formats::Image& image = texture.Image.Graphic();
  const bool grey = texture.TextureFormat == scene::TexelFormat::kLuminance;
  const bool luminance = grey && !greyAsRgba;  // one channel
  const int channels = luminance ? 1 : 4;
  const std::size_t w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  const std::size_t in = static_cast<std::size_t>(image.channels);
  std::vector<std::uint8_t> pixels(w * h * static_cast<std::size_t>(channels));
  // Texture row 0 is the picture's bottom row, so that t = 0 is the bottom of the image.
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* src = image.pixels.data() + (h - 1 - y) * w * in;
    std::uint8_t* dst = pixels.data() + y * w * static_cast<std::size_t>(channels);
    for (std::size_t x = 0; x < w; ++x, src += in) {
      const std::uint8_t r = src[0], g = in >= 3 ? src[1] : src[0], b = in >= 3 ? src[2] : src[0];
      if (grey) {
        const auto level = static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
        for (int k = 0; k < channels; ++k) *dst++ = level;
        if (!luminance) dst[-1] = 255;
      } else {
        *dst++ = r;
        *dst++ = g;
        *dst++ = b;
        *dst++ = in == 4 ? src[3] : 255;
      }
    }
  }
  // Made on the active unit, the one it is bound to for drawing, so no other binding changes.
  name_ = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, name_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, luminance ? GL_R8 : GL_RGBA8, image.width, image.height, 0,
               luminance ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (luminance) {  // a grey level in every colour channel, opaque
    const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gl::MinFilterOf(texture.MinFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  texture.MagFilter == scene::Magnification::kNearest ? GL_NEAREST : GL_LINEAR);
  farColour_.reset();
  if (texture.MinFilter == scene::Minification::kLinearMipmapLinear) {
    glGenerateMipmap(GL_TEXTURE_2D);
    farColour_ = SmallestLevelColour(image.width, image.height, luminance);
  }
  version_ = texture.Image.Version();
  format_ = texture.TextureFormat;
  greyAsRgba_ = greyAsRgba;
}

}  // namespace zarven::render
