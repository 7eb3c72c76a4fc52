#pragma once
// Linear fog by eye-plane distance, shared by the programs that draw fogged geometry.
namespace zarven::scene::gl {

inline constexpr const char* kFogUniformsGlsl = R"(
uniform int uFogOn;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec4 uFogColor;
vec3 ApplyFog(vec3 color, float eyeDepth) {
  if (uFogOn == 0) return color;
  float f = clamp((uFogEnd - eyeDepth) / (uFogEnd - uFogStart), 0.0, 1.0);
  return mix(uFogColor.rgb, color, f);
}
)";

}  // namespace zarven::scene::gl
