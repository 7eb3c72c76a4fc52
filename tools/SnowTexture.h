#pragma once
// "snow512.jpg": the ground image, 512 x 512 colour, laid once over one repeat of the height
// map (pixel (2c, 2r) lies over height sample (c, r)). Since the ground is drawn unlit, the
// hills' light and shade are painted into it, from the direction of the scene's light, and
// rock shows through the snow on steep slopes and summits. It tiles like the height map.
//
// "detailmap.jpg": fine grey grain, 256 x 256, laid many times over the ground and
// multiplied with it; its mean is about 0.85 so that it adds texture without darkening much.

#include <cstdint>
#include <vector>

namespace zarven::tools {

inline constexpr int kSnowSize = 512;
inline constexpr int kDetailSize = 256;

// RGB pixels, rows from top to bottom. heights: MakeTerrainHeights().
std::vector<std::uint8_t> MakeSnowPixels(const std::vector<std::uint8_t>& heights);
std::vector<std::uint8_t> MakeSnowJpeg(const std::vector<std::uint8_t>& heights);

std::vector<std::uint8_t> MakeDetailPixels();
std::vector<std::uint8_t> MakeDetailJpeg();

}  // namespace zarven::tools
