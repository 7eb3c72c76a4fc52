/*
 * Tiling gradient noise. PeriodicNoise floors the point, wraps the corner indices modulo the
 * period, picks one of sixteen fixed gradients per corner by hashing the wrapped indices with the
 * seed, and blends the four dot products with a quintic fade. PeriodicFbm sums octaves, doubling
 * coordinates and cell counts together so each octave repeats over the same span.
 */
#include "tools/Noise.h"

namespace zarven::tools {

namespace {

// Sixteen unit gradient directions, every 22.5 degrees (literal values, so no libm).
constexpr double kGrad[16][2] = {
    {1.0, 0.0},
    {0.9238795325112867, 0.3826834323650898},
    {0.7071067811865476, 0.7071067811865476},
    {0.3826834323650898, 0.9238795325112867},
    {0.0, 1.0},
    {-0.3826834323650898, 0.9238795325112867},
    {-0.7071067811865476, 0.7071067811865476},
    {-0.9238795325112867, 0.3826834323650898},
    {-1.0, 0.0},
    {-0.9238795325112867, -0.3826834323650898},
    {-0.7071067811865476, -0.7071067811865476},
    {-0.3826834323650898, -0.9238795325112867},
    {0.0, -1.0},
    {0.3826834323650898, -0.9238795325112867},
    {0.7071067811865476, -0.7071067811865476},
    {0.9238795325112867, -0.3826834323650898},
};

// Quintic 6t^5 - 15t^4 + 10t^3: 0 at 0, 1 at 1, with first and second derivatives zero at both
// ends, so neighbouring cells join smoothly.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

int Wrap(long long i, int period) {
  // C++ % keeps the dividend's sign: -1 % 4 is -1, which is then moved to 3.
  const long long m = i % period;
  return static_cast<int>(m < 0 ? m + period : m);
}

long long Floor(double v) {
  // The cast truncates toward zero, so -0.5 gives 0, which exceeds v; stepping down yields -1.
  const auto i = static_cast<long long>(v);
  return static_cast<double>(i) > v ? i - 1 : i;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a lattice corner, an offset and a seed, each a kind of its own
double Corner(int ix, int iy, double dx, double dy, std::uint32_t seed) {
  // The hash's low four bits pick a gradient.
  const auto& g = kGrad[Hash(static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy), seed) & 15U];
  return g[0] * dx + g[1] * dy;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a point, a period and a seed, each a kind of its own
double PeriodicNoise(double x, double y, int periodX, int periodY, std::uint32_t seed) {
  const long long x0 = Floor(x), y0 = Floor(y);
  const double fx = x - static_cast<double>(x0), fy = y - static_cast<double>(y0);
  // Only the indices wrap, so fx and fy stay exact, and the corner at period hashes like the
  // corner at 0.
  const int ix0 = Wrap(x0, periodX), iy0 = Wrap(y0, periodY);
  const int ix1 = Wrap(x0 + 1, periodX), iy1 = Wrap(y0 + 1, periodY);
  const double n00 = Corner(ix0, iy0, fx, fy, seed);
  const double n10 = Corner(ix1, iy0, fx - 1.0, fy, seed);
  const double n01 = Corner(ix0, iy1, fx, fy - 1.0, seed);
  const double n11 = Corner(ix1, iy1, fx - 1.0, fy - 1.0, seed);
  const double u = Fade(fx), v = Fade(fy);
  const double a = n00 + u * (n10 - n00);
  const double b = n01 + u * (n11 - n01);
  return a + v * (b - a);
}

double PeriodicFbm(double x, double y, const Fbm& fbm, std::uint32_t seed) {
  int cellsX = fbm.cellsX, cellsY = fbm.cellsY;
  const int octaves = fbm.octaves;
  const double gain = fbm.gain;
  // Dividing by the summed amplitudes keeps one octave's range: gain 0.5 over 4 octaves gives
  // total 1.875.
  double sum = 0.0, amplitude = 1.0, total = 0.0;
  double scale = 1.0;
  for (int k = 0; k < octaves; ++k) {
    // Adding k * 977 to the seed gives each octave its own gradients.
    sum += amplitude * PeriodicNoise(x * scale, y * scale, cellsX, cellsY, seed + static_cast<std::uint32_t>(k) * 977U);
    total += amplitude;
    amplitude *= gain;
    scale *= 2.0;
    cellsX *= 2;
    cellsY *= 2;
  }
  return sum / total;
}

}  // namespace zarven::tools
