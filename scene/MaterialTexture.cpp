/*
 * Keeps a material's GL texture in step with its picture. Bind skips switched-off or empty
 * textures and calls Upload when there is no texture yet, or when the picture's version or the
 * texel format differs from the recorded one. It then binds the texture on the asked unit. Upload
 * converts the picture to one grey byte or four RGBA bytes per texel, flipped vertically, and sets
 * wrapping, filters and mipmaps from the settings.
 */
#include "scene/MaterialTexture.h"

#include <vector>

#include "scene/gl/TextureFilters.h"

namespace zarven::scene {

bool MaterialTexture::Bind(const TGLTexture& texture, int unit) {
  if (texture.Disabled || texture.Image.Empty()) return false;
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  if (!name_ || version_ != texture.Image.Version() || format_ != texture.TextureFormat) Upload(texture);
  glBindTexture(GL_TEXTURE_2D, name_.get());
  // Unit 0 is made active again, so code after Bind still finds unit 0 active.
  glActiveTexture(GL_TEXTURE0);
  return true;
}

void MaterialTexture::Upload(const TGLTexture& texture) {
  const platform::Image& image = texture.Image.Picture();
  const bool luminance = texture.TextureFormat == TGLTextureFormat::tfLuminance;
  const int channels = luminance ? 1 : 4;
  const std::size_t w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  const std::size_t in = static_cast<std::size_t>(image.channels);
  std::vector<std::uint8_t> pixels(w * h * static_cast<std::size_t>(channels));
  // Texture row 0 is the picture's bottom row, so that t = 0 is the bottom of the image.
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* src = image.pixels.data() + (h - 1 - y) * w * in;
    std::uint8_t* dst = pixels.data() + y * w * static_cast<std::size_t>(channels);
    for (std::size_t x = 0; x < w; ++x, src += in) {
      // Pictures with fewer than three channels repeat their first byte as green and blue.
      const std::uint8_t r = src[0], g = in >= 3 ? src[1] : src[0], b = in >= 3 ? src[2] : src[0];
      // Integer luma, rounded: pure red 255 gives (76245 + 500) / 1000 = 76.
      if (luminance) {
        *dst++ = static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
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
  // Rows of one byte per texel need not be multiples of 4 bytes, so unpacking uses byte alignment
  // and then returns to the GL default of 4.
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
                  texture.MagFilter == TGLMagFilter::maNearest ? GL_NEAREST : GL_LINEAR);
  // Mipmaps are built only for the one filter that samples them.
  if (texture.MinFilter == TGLMinFilter::miLinearMipmapLinear) glGenerateMipmap(GL_TEXTURE_2D);
  // Bind compares against these values on its next call.
  version_ = texture.Image.Version();
  format_ = texture.TextureFormat;
}

}  // namespace zarven::scene
