#include "tools/SnowTexture.h"

#include "formats/PictureWriters.h"
#include "tools/Noise.h"
#include "tools/TerrainMap.h"

#include <algorithm>
#include <cmath>

// Besides + - * /, only std::floor and std::sqrt are used, both exact in IEEE arithmetic,
// so the pixels are the same on every machine.

namespace zarven::tools {

namespace {

constexpr int kJpegQuality = 90;
constexpr std::uint32_t kDriftSeed = 7919;
constexpr std::uint32_t kRippleSeed = 6271;
constexpr std::uint32_t kRockSeed = 8831;
constexpr std::uint32_t kGrainSeed = 9349;

struct Rgb {
  double r, g, b;
};
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

// Clamped to 0 .. 255 first, where adding 0.5 rounds as meant; the files' bytes depend on it.
// NOLINTNEXTLINE(bugprone-incorrect-roundings): see above
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); }

// The height map seen as a smooth repeating surface: height and slope anywhere.
class HeightField {
 public:
  explicit HeightField(const std::vector<std::uint8_t>& grey) : grey_(grey) {}

  double At(int c, int r) const {
    const int n = kTerrainSize;
    return grey_[static_cast<std::size_t>(((r % n) + n) % n) * n + static_cast<std::size_t>(((c % n) + n) % n)];
  }
  // Bilinear height and its central-difference slopes along columns and rows (grey levels per
  // sample).
  struct Sampled {
    double h = 0, dc = 0, dr = 0;
  };
  Sampled Sample(double c, double r) const {
    const int c0 = static_cast<int>(std::floor(c)), r0 = static_cast<int>(std::floor(r));
    const double fc = c - c0, fr = r - r0;
    auto bilerp = [&](auto f) {
      const double a = f(c0, r0) + (f(c0 + 1, r0) - f(c0, r0)) * fc;
      const double b = f(c0, r0 + 1) + (f(c0 + 1, r0 + 1) - f(c0, r0 + 1)) * fc;
      return a + (b - a) * fr;
    };
    Sampled s;
    s.h = bilerp([&](int x, int y) { return At(x, y); });
    s.dc = bilerp([&](int x, int y) { return (At(x + 1, y) - At(x - 1, y)) * 0.5; });
    s.dr = bilerp([&](int x, int y) { return (At(x, y + 1) - At(x, y - 1)) * 0.5; });
    return s;
  }

 private:
  const std::vector<std::uint8_t>& grey_;
};

}  // namespace

std::vector<std::uint8_t> MakeSnowPixels(const std::vector<std::uint8_t>& heights) {
  const HeightField field(heights);
  constexpr int n = kSnowSize;
  constexpr double samplesPerPixel = static_cast<double>(kTerrainSize) / n;
  // The scene's light stands high over +z: direction (0, 1, 1) / sqrt 2 in the world.
  constexpr double kInvSqrt2 = 0.7071067811865476;
  const Rgb litSnow{246, 248, 252}, shadeSnow{168, 184, 214};
  const Rgb rockLight{166, 164, 162}, rockDark{116, 115, 120};

  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(n) * n * 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double u = (x + 0.5) / n, v = (y + 0.5) / n;
      const auto [h, dc, dr] = field.Sample((x + 0.5) * samplesPerPixel, (y + 0.5) * samplesPerPixel);

      // Surface normal of the drawn terrain (4 units per sample, 0.3 per grey level):
      // (1.2 dc, 16, -1.2 dr), unnormalised; sqrt is exact in IEEE arithmetic.
      const double nx = 1.2 * dc, ny = 16.0, nz = -1.2 * dr;
      const double lambert = (ny + nz) * kInvSqrt2 / std::sqrt(nx * nx + ny * ny + nz * nz);
      const double light = std::clamp(1.0 + 2.2 * (lambert - kInvSqrt2), 0.1, 1.15);

      // Wind-blown drifts: soft patches and long ripples across the slopes.
      const double drift =
          PeriodicFbm(u * 6.0, v * 6.0, {.cellsX = 6, .cellsY = 6, .octaves = 4, .gain = 0.5}, kDriftSeed);
      const double ripple = PeriodicNoise(u * 10.0, v * 36.0, 10, 36, kRippleSeed);
      const double grain = Unit(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), kGrainSeed)) - 0.5;
      const double snowTone = 1.0 + 0.05 * drift + 0.025 * ripple + 0.02 * grain;
      Rgb snow = Mix(shadeSnow, litSnow, std::min(light, 1.0));
      snow = Scale(snow, snowTone * (light > 1.0 ? 1.0 + 0.3 * (light - 1.0) : 1.0));

      // Rock shows where the slope is too steep for snow to lie, and on windswept tops.
      const double slope = std::sqrt(dc * dc + dr * dr);
      const double broken =
          PeriodicFbm(u * 16.0, v * 16.0, {.cellsX = 16, .cellsY = 16, .octaves = 4, .gain = 0.55}, kRockSeed);
      // Crisp edges, and never quite bare: a dusting of snow stays on the stone.
      const double rockAmount = 0.65 * std::max(Smoothstep(8.0, 9.5, slope + 5.0 * broken),
                                                Smoothstep(0.36, 0.42, broken) * Smoothstep(215.0, 245.0, h));
      const double rockTone =
          0.5 +
          0.5 *
              PeriodicFbm(u * 64.0, v * 64.0, {.cellsX = 64, .cellsY = 64, .octaves = 3, .gain = 0.6}, kRockSeed + 1) +
          0.15 * grain;
      Rgb rock = Mix(rockDark, rockLight, std::clamp(rockTone, 0.0, 1.0));
      rock = Scale(rock, 0.55 + 0.5 * light);

      const Rgb c = Mix(snow, rock, rockAmount);
      const std::size_t i = (static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 3;
      rgb[i] = Byte(c.r);
      rgb[i + 1] = Byte(c.g);
      rgb[i + 2] = Byte(c.b);
    }
  }
  return rgb;
}

std::vector<std::uint8_t> MakeSnowJpeg(const std::vector<std::uint8_t>& heights) {
  return formats::EncodeJpeg({.width = kSnowSize, .height = kSnowSize, .channels = 3}, MakeSnowPixels(heights),
                             kJpegQuality);
}

std::vector<std::uint8_t> MakeDetailPixels() {
  constexpr int n = kDetailSize;
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double u = (x + 0.5) / n, v = (y + 0.5) / n;
      // Crusted snow: soft lumps, finer crystals and a per-pixel sparkle, all around
      // a bright mean of 0.85 (grey 217).
      const double lumps =
          PeriodicFbm(u * 8.0, v * 8.0, {.cellsX = 8, .cellsY = 8, .octaves = 3, .gain = 0.5}, kDriftSeed + 11);
      const double crystals =
          PeriodicFbm(u * 48.0, v * 48.0, {.cellsX = 48, .cellsY = 48, .octaves = 2, .gain = 0.5}, kDriftSeed + 12);
      const double sparkle =
          Unit(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), kGrainSeed + 1)) - 0.5;
      const double value = 217.0 + 38.0 * lumps + 22.0 * crystals + 14.0 * sparkle;
      grey[static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)] = Byte(value);
    }
  }
  return grey;
}

std::vector<std::uint8_t> MakeDetailJpeg() {
  return formats::EncodeJpeg({.width = kDetailSize, .height = kDetailSize, .channels = 1}, MakeDetailPixels(),
                             kJpegQuality);
}

}  // namespace zarven::tools
