#pragma once
// Which tiles of the terrain a frame draws, and how: the tiles around the camera that lie in its
// view, each fine or coarse by the distance of its centre from the eye, nearest first. No GL:
// the drawer takes the list as it is.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "scene/FrameView.h"
#include "scene/HeightSource.h"
#include "scene/Terrain.h"

namespace zarven::scene {

// At most this many tiles either way from the camera's tile: bounds the work of a frame even
// for a terrain scaled so small that the view would hold millions of tiles.
constexpr std::int64_t kMaxTilesFromEye = 64;

// One tile to draw.
struct TerrainTile {
  std::int64_t column = 0, row = 0;           // first sample, in the terrain's own axes
  std::shared_ptr<const HeightTile> heights;  // its samples
  double distance = 0;                        // of its centre from the eye, world units
  bool coarse = false;                        // its centre is QualityDistance or more away
};

// The tiles of `terrain` in the view of `frame`, nearest first. None without a height source
// with a picture, with a TileSize below 1, or for a view that does not map to finite points.
std::vector<TerrainTile> ChooseTerrainTiles(const Terrain& terrain, const FrameView& frame);

// The six planes of a view volume in the axes that `clip` maps from; inside is >= 0.
using ViewPlanes = std::array<glm::dvec4, 6>;
ViewPlanes FrustumPlanes(const glm::dmat4& clip);

// An axis-aligned box, from its lowest corner to its highest.
struct Box {
  glm::dvec3 lo, hi;
};

// Whether the box lies wholly outside one of the planes.
bool BoxOutside(const ViewPlanes& planes, const Box& box);

}  // namespace zarven::scene
