#pragma once
// The GL filters for a material's or a font's filter settings.
#include <epoxy/gl.h>

#include "scene/Material.h"

namespace zarven::render::gl {

inline GLint MagFilterOf(scene::Magnification f) {
  return f == scene::Magnification::kNearest ? GL_NEAREST : GL_LINEAR;
}

inline GLint MinFilterOf(scene::Minification f) {
  switch (f) {
    case scene::Minification::kNearest: return GL_NEAREST;
    case scene::Minification::kLinear: return GL_LINEAR;
    case scene::Minification::kLinearMipmapLinear: return GL_LINEAR_MIPMAP_LINEAR;
  }
  return GL_LINEAR;
}

}  // namespace zarven::render::gl
