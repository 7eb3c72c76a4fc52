#pragma once
// "terrain.bmp": the landscape's height map, 256 x 256 grey levels that tile in both
// directions: rolling hills, broad low valleys and a few summits that rise above the
// enemies' flight height.

#include <cstdint>
#include <vector>

namespace zarven::tools {

inline constexpr int kTerrainSize = 256;

// Grey levels, rows from top to bottom (row r is the terrain's sample row r).
std::vector<std::uint8_t> MakeTerrainHeights();

std::vector<std::uint8_t> MakeTerrainBmp(const std::vector<std::uint8_t>& heights);

}  // namespace zarven::tools
