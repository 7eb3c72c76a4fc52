#pragma once
// The GL filters for a material's or a font's filter settings.
#include <epoxy/gl.h>

#include "scene/Material.h"

namespace zarven::scene::gl {

inline GLint MagFilterOf(TGLMagFilter f) { return f == TGLMagFilter::maNearest ? GL_NEAREST : GL_LINEAR; }

inline GLint MinFilterOf(TGLMinFilter f) {
  switch (f) {
    case TGLMinFilter::miNearest: return GL_NEAREST;
    case TGLMinFilter::miLinear: return GL_LINEAR;
    case TGLMinFilter::miLinearMipmapLinear: return GL_LINEAR_MIPMAP_LINEAR;
  }
  return GL_LINEAR;
}

}  // namespace zarven::scene::gl
