/*
 * Builds the sky dome as a flat list of triangles on the unit sphere. Each band is cut into stacks
 * of equal elevation and slices of equal azimuth. Every vertex takes the band's colour at its
 * ring's elevation. A stack that reaches a pole becomes one triangle per slice instead of a quad.
 */
#include "scene/SkyDomeMesh.h"

#include <cmath>
#include <numbers>

namespace zarven::scene {
namespace {

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): elevation, then azimuth; called only in BuildSkyDome
glm::vec3 OnSphere(double elevationDeg, double azimuthDeg) {
  // Elevation 90 gives (0, 0, 1) for any azimuth, so the pole vertices can use azimuth 0.
  const double e = elevationDeg * std::numbers::pi / 180.0, a = azimuthDeg * std::numbers::pi / 180.0;
  return glm::vec3(static_cast<float>(std::cos(e) * std::cos(a)), static_cast<float>(std::cos(e) * std::sin(a)),
                   static_cast<float>(std::sin(e)));
}

}  // namespace

glm::vec4 BandColorAt(const SkyBand& band, float elevation) {
  const float span = band.StopAngle - band.StartAngle;
  // A band with zero span takes its start colour. `t` is not clamped, so elevations outside the
  // band extrapolate.
  const float t = span != 0.0f ? (elevation - band.StartAngle) / span : 0.0f;
  return band.StartColor + (band.StopColor - band.StartColor) * t;
}

std::vector<ColoredVertex> BuildSkyDomeTriangles(const std::vector<SkyBand>& bands) {
  std::vector<ColoredVertex> out;
  for (const SkyBand& band : bands) {
    // Zero or negative counts still yield one stack and three slices.
    const int stacks = band.Stacks > 0 ? band.Stacks : 1;
    const int slices = band.Slices > 2 ? band.Slices : 3;
    for (int s = 0; s < stacks; ++s) {
      // For example, a band from 0 to 90 with 3 stacks gives rings at 0, 30, 60 and 90.
      const float e0 = band.StartAngle + (band.StopAngle - band.StartAngle) * s / stacks;
      const float e1 = band.StartAngle + (band.StopAngle - band.StartAngle) * (s + 1) / stacks;
      const glm::vec4 c0 = BandColorAt(band, e0), c1 = BandColorAt(band, e1);
      for (int k = 0; k < slices; ++k) {
        const double a0 = 360.0 * k / slices, a1 = 360.0 * (k + 1) / slices;
        const ColoredVertex p00{OnSphere(e0, a0), c0}, p01{OnSphere(e0, a1), c0};
        const ColoredVertex p10{OnSphere(e1, a0), c1}, p11{OnSphere(e1, a1), c1};
        const bool closesAtE1 = std::fabs(e1) >= 90.0f, closesAtE0 = std::fabs(e0) >= 90.0f;
        if (closesAtE1) {  // fan to the pole at e1
          out.insert(out.end(), {p00, p01, ColoredVertex{OnSphere(e1, 0), c1}});
        } else if (closesAtE0) {  // fan to the pole at e0
          out.insert(out.end(), {ColoredVertex{OnSphere(e0, 0), c0}, p11, p10});
        } else {
          // Two triangles per quad, sharing the p00–p11 diagonal.
          out.insert(out.end(), {p00, p01, p11, p00, p11, p10});
        }
      }
    }
  }
  return out;
}

}  // namespace zarven::scene
