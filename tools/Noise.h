#pragma once
// Deterministic noise for the generated pictures: an integer hash and gradient noise that
// repeats after a whole number of lattice cells, so the pictures tile without seams.
// Only +, -, * and / on doubles are used: IEEE arithmetic gives the same bits on every
// x86-64 machine (the build uses no -ffast-math), so the files come out byte for byte alike.

#include <cstdint>

namespace zarven::tools {

// Well-mixed 32-bit hash (lowbias32).
constexpr std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

constexpr std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  return Hash(a ^ Hash(b ^ Hash(seed)));
}

// Uniform in [0, 1).
constexpr double Unit(std::uint32_t h) { return static_cast<double>(h >> 8) / 16777216.0; }

// Gradient noise in about [-0.7, 0.7], repeating every periodX cells in x and periodY in y.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a point, a period and a seed, each a kind of its own
double PeriodicNoise(double x, double y, int periodX, int periodY, std::uint32_t seed);
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a point, a period and a seed, each a kind of its own
inline double PeriodicNoise(double x, double y, int period, std::uint32_t seed) {
  return PeriodicNoise(x, y, period, period, seed);
}

// A sum of octaves of that noise: octave k has 2^k times the base cells each way and `gain`
// times the previous amplitude. Callers name the fields: {.cellsX = 6, .cellsY = 6, .octaves = 4}.
struct Fbm {
  int cellsX = 1, cellsY = 1;
  int octaves = 1;
  double gain = 0.5;
};

// The sum of `fbm`'s octaves at (x, y), normalised by the total amplitude.
double PeriodicFbm(double x, double y, const Fbm& fbm, std::uint32_t seed);

// Cubic ease from 0 at a to 1 at b, clamped outside.
constexpr double Smoothstep(double a, double b, double x) {
  const double t = x <= a ? 0.0 : x >= b ? 1.0 : (x - a) / (b - a);
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace zarven::tools
