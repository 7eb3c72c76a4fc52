#include "scene/Terrain.h"

#include <cmath>

#include "scene/HeightSource.h"
#include "scene/SceneVisitor.h"

namespace zarven::scene {
namespace {

// floor(v) modulo n (a power of two), exact for any finite v.
std::int64_t WrappedFloor(double v, int n) {
  double m = std::fmod(std::floor(v), static_cast<double>(n));
  if (m < 0) m += n;
  return static_cast<std::int64_t>(m);
}

}  // namespace

void Terrain::Accept(SceneVisitor& v) { v.Visit(*this); }

float Terrain::HeightUnder(glm::vec3 worldPoint) const {
  if (HeightDataSource == nullptr || HeightDataSource->Size() == 0) return 0.0f;
  const glm::dvec4 local = glm::inverse(glm::dmat4(AbsoluteMatrix())) * glm::dvec4(glm::dvec3(worldPoint), 1.0);
  const double c = local.x, r = local.y;
  // A flattened or collapsed frame has no inverse; there is no surface to stand on.
  if (!std::isfinite(c) || !std::isfinite(r)) return 0.0f;

  const HeightSource& hds = *HeightDataSource;
  const int n = hds.Size();
  const double fc = c - std::floor(c), fr = r - std::floor(r);
  const std::int64_t c0 = WrappedFloor(c, n), r0 = WrappedFloor(r, n);
  const double h00 = hds.Height(c0, r0), h10 = hds.Height(c0 + 1, r0);
  const double h01 = hds.Height(c0, r0 + 1), h11 = hds.Height(c0 + 1, r0 + 1);
  const double h = fc + fr <= 1.0 ? h00 + fc * (h10 - h00) + fr * (h01 - h00)
                                  : h11 + (1.0 - fc) * (h01 - h11) + (1.0 - fr) * (h10 - h11);
  return static_cast<float>((h - 128.0) * static_cast<double>(Scale.z));
}

}  // namespace zarven::scene
