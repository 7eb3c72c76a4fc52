#pragma once
// Linear fog by eye-plane distance, shared by the programs that draw fogged geometry: the
// GLSL that applies it, and the values its uniforms take.
#include "render/gl/ShaderProgram.h"
#include "scene/View.h"

namespace zarven::render::gl {

inline constexpr const char* kFogUniformsGlsl = R"(
uniform int uFogOn;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec4 uFogColor;
// The share of its own colour that a point at `eyeDepth` keeps in the fog.
float FogKeep(float eyeDepth) {
  if (uFogOn == 0) return 1.0;
  return clamp((uFogEnd - eyeDepth) / (uFogEnd - uFogStart), 0.0, 1.0);
}
vec3 ApplyFog(vec3 color, float eyeDepth) {
  if (uFogOn == 0) return color;
  return mix(uFogColor.rgb, color, FogKeep(eyeDepth));
}
)";

// For a program in use whose source holds kFogUniformsGlsl.
inline void SetFogUniforms(const ShaderProgram& program, bool fogOn, const scene::Fog& fog) {
  program.Set("uFogOn", fogOn ? 1 : 0);
  program.Set("uFogStart", fog.FogStart);
  program.Set("uFogEnd", fog.FogEnd);
  program.Set("uFogColor", fog.FogColor);
}

}  // namespace zarven::render::gl
