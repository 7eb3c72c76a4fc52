#include "scene/TerrainTiles.h"

#include <algorithm>
#include <cmath>

namespace zarven::scene {
namespace {

// Where the view volume reaches along one of the terrain's own axes.
struct Reach {
  double from, to;
};

// The tiles from `first` to `last` along one axis of the terrain's own axes: those under the
// view's reach, no more than kMaxTilesFromEye either way from the eye's.
struct TileSpan {
  std::int64_t first, last;
};

TileSpan SpanOfTiles(const Reach& view, double eye, double tileSize) {
  const double e = std::floor(eye / tileSize);
  return {
      static_cast<std::int64_t>(std::max(std::floor(view.from / tileSize), e - static_cast<double>(kMaxTilesFromEye))),
      static_cast<std::int64_t>(std::min(std::floor(view.to / tileSize), e + static_cast<double>(kMaxTilesFromEye)))};
}

}  // namespace

ViewPlanes FrustumPlanes(const glm::dmat4& clip) {
  auto row = [&](int k) { return glm::dvec4(clip[0][k], clip[1][k], clip[2][k], clip[3][k]); };
  return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool BoxOutside(const ViewPlanes& planes, const Box& box) {
  for (const glm::dvec4& p : planes) {
    const glm::dvec3 far(p.x >= 0 ? box.hi.x : box.lo.x, p.y >= 0 ? box.hi.y : box.lo.y,
                         p.z >= 0 ? box.hi.z : box.lo.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return true;
  }
  return false;
}

std::vector<TerrainTile> ChooseTerrainTiles(const Terrain& terrain, const FrameView& frame) {
  HeightSource* hds = terrain.HeightDataSource;
  const int tileSize = terrain.TileSize;
  if (hds == nullptr || hds->Size() == 0 || tileSize < 1) return {};

  const glm::dmat4 model(terrain.AbsoluteMatrix());
  const glm::dmat4 clip =
      glm::dmat4(frame.projection) * (glm::dmat4(frame.view) * model);  // grouped as the drawer groups it
  const glm::dmat4 toLocal = glm::inverse(model), clipToLocal = glm::inverse(clip);
  const ViewPlanes planes = FrustumPlanes(clip);

  // The tiles under the view volume's corners, limited to a square around the camera.
  glm::dvec2 lo(HUGE_VAL), hi(-HUGE_VAL);
  for (int k = 0; k < 8; ++k) {
    const glm::dvec4 p = clipToLocal * glm::dvec4(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1, 1);
    lo = glm::min(lo, glm::dvec2(p) / p.w);
    hi = glm::max(hi, glm::dvec2(p) / p.w);
  }
  const glm::dvec2 eyeLocal(toLocal * glm::dvec4(glm::dvec3(frame.eye), 1.0));
  if (!std::isfinite(lo.x + lo.y + hi.x + hi.y + eyeLocal.x + eyeLocal.y)) return {};
  const double t = tileSize;
  const TileSpan columns = SpanOfTiles({.from = lo.x, .to = hi.x}, eyeLocal.x, t);
  const TileSpan rows = SpanOfTiles({.from = lo.y, .to = hi.y}, eyeLocal.y, t);

  // A tile is in view when the box of the whole map's heights over it is, and then the box of
  // its own heights.
  std::vector<TerrainTile> tiles;
  const double allLo = hds->MinHeight() - 128.0, allHi = hds->MaxHeight() - 128.0;
  for (std::int64_t j = rows.first; j <= rows.last; ++j) {
    for (std::int64_t i = columns.first; i <= columns.last; ++i) {
      const double c0 = static_cast<double>(i) * t, r0 = static_cast<double>(j) * t;
      if (BoxOutside(planes, {{c0, r0, allLo}, {c0 + t, r0 + t, allHi}})) continue;
      auto heights = hds->GetTile(i * tileSize, j * tileSize, tileSize);
      if (BoxOutside(planes, {{c0, r0, heights->minHeight - 128.0}, {c0 + t, r0 + t, heights->maxHeight - 128.0}}))
        continue;
      const glm::dvec3 centre(model * glm::dvec4(c0 + t / 2, r0 + t / 2, 0.0, 1.0));
      const double distance = glm::length(centre - glm::dvec3(frame.eye));
      tiles.push_back({i * tileSize, j * tileSize, std::move(heights), distance,
                       distance >= static_cast<double>(terrain.QualityDistance)});
    }
  }
  // Nearest first, so that hidden fragments farther away fail the depth test early.
  std::sort(tiles.begin(), tiles.end(),
            [](const TerrainTile& a, const TerrainTile& b) { return a.distance < b.distance; });
  return tiles;
}

}  // namespace zarven::scene
