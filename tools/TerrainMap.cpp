#include "tools/TerrainMap.h"

#include "formats/PictureWriters.h"
#include "tools/Noise.h"

#include <algorithm>

namespace zarven::tools {

namespace {

constexpr std::uint32_t kHillSeed = 1701;
constexpr std::uint32_t kRollSeed = 3389;
constexpr std::uint32_t kWarpSeedX = 2903;
constexpr std::uint32_t kWarpSeedY = 4111;
constexpr std::uint32_t kPeakSeed = 5237;
constexpr int kPeaks = 5;

// Distance along one axis on the torus of the repeating map, in map units [0, 1).
double WrapDelta(double a, double b) {
  double d = a - b;
  if (d < 0.0) d = -d;
  return d > 0.5 ? 1.0 - d : d;
}

// Heights before shaping, about -1 .. 1: two layers of hills whose lattices (3 and 5
// cells per period) do not line up, so no grid shows, bent by a gentle warp.
double Hills(double u, double v) {
  const double wu = u + 0.06 * PeriodicFbm(u * 2.0, v * 2.0, {.cellsX = 2, .cellsY = 2, .octaves = 3}, kWarpSeedX);
  const double wv = v + 0.06 * PeriodicFbm(u * 2.0, v * 2.0, {.cellsX = 2, .cellsY = 2, .octaves = 3}, kWarpSeedY);
  return 0.7 * PeriodicFbm(wu * 3.0, wv * 3.0, {.cellsX = 3, .cellsY = 3, .octaves = 5, .gain = 0.42}, kHillSeed) +
         0.3 * PeriodicFbm(wu * 5.0, wv * 5.0, {.cellsX = 5, .cellsY = 5, .octaves = 3, .gain = 0.4}, kRollSeed);
}

// A few mountains on top of the hills: smooth bumps at fixed places, each summit above
// the enemies' flight height.
double Peaks(double u, double v) {
  double sum = 0.0;
  for (int i = 0; i < kPeaks; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    const double pu = Unit(Hash(k, 1, kPeakSeed)), pv = Unit(Hash(k, 2, kPeakSeed));
    const double radius = 0.10 + 0.05 * Unit(Hash(k, 3, kPeakSeed));
    const double du = WrapDelta(u, pu) / radius, dv = WrapDelta(v, pv) / radius;
    const double q = du * du + dv * dv;
    if (q < 1.0) sum += (1.0 - q) * (1.0 - q) * (0.75 + 0.25 * Unit(Hash(k, 4, kPeakSeed)));
  }
  return sum;
}

}  // namespace

std::vector<std::uint8_t> MakeTerrainHeights() {
  constexpr int n = kTerrainSize;
  std::vector<double> hills(static_cast<std::size_t>(n) * n), peaks(hills.size());
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      // u, v run over one period [0, 1); every term repeats with it: no seam.
      const double u = c / static_cast<double>(n), v = r / static_cast<double>(n);
      hills[static_cast<std::size_t>(r) * n + c] = Hills(u, v);
      peaks[static_cast<std::size_t>(r) * n + c] = Peaks(u, v);
    }
  }
  const auto [lo, hi] = std::minmax_element(hills.begin(), hills.end());
  const double low = *lo, span = *hi - *lo;
  std::vector<std::uint8_t> grey(hills.size());
  for (std::size_t i = 0; i < hills.size(); ++i) {
    const double t = (hills[i] - low) / span;  // 0 .. 1
    // Flattens the low ground into broad valleys and rounds the hill tops.
    const double shaped = t * t * (1.6 - 0.6 * t);
    const double g = 6.0 + 215.0 * shaped + 70.0 * peaks[i];
    grey[i] = static_cast<std::uint8_t>(std::min(255.0, g + 0.5));
  }
  return grey;
}

std::vector<std::uint8_t> MakeTerrainBmp(const std::vector<std::uint8_t>& heights) {
  return formats::EncodeGreyBmp(kTerrainSize, kTerrainSize, heights);
}

}  // namespace zarven::tools
