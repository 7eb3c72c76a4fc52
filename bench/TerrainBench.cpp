// The terrain's share of a frame at 1024 x 768: the view from the player's start, and a flight
// over the landscape (50 units a second at 60 frames a second, turning now and then), each with
// the game's 256 x 256 height map and with a 1024 x 1024 one. Prints the median and 99th
// percentile frame time (drawing and swap, all of the scene but the squadron), the median
// processor time of a frame summed over all threads (the software rasterizer's included; it is
// what a busy machine cannot inflate), and the terrain's triangles per frame. The per-frame cost
// must not grow with the map. Last, the same flight with fewer texture layers shows what the
// texturing costs.
// Needs a display: bash scripts/with-xvfb.sh ./zarven_bench_terrain
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <tuple>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/BenchWindow.h"
#include "render/Renderer.h"

using namespace zarven;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1024, kHeight = 768;

using bench::CpuMs;
using bench::Percentile;

// The game's map stretched smoothly to 1024 x 1024: the same kind of landscape with four times
// the samples each way, none of them repeated.
formats::Image LargeMap(const formats::Image& small) {
  formats::Image large{1024, 1024, 1, {}};
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &small.pixels[static_cast<size_t>(((y & 255) * 256 + (x & 255)) * small.channels)];
    return small.channels >= 3 ? (p[0] + p[1] + p[2]) / 3.0 : p[0];
  };
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) {
      const double fx = x / 4.0, fy = y / 4.0;
      const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
      const double ax = fx - x0, ay = fy - y0;
      const double v = (at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax) * (1 - ay) +
                       (at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax) * ay;
      large.pixels.push_back(static_cast<std::uint8_t>(std::lround(v)));
    }
  return large;
}

struct Figures {
  std::vector<double> ms, cpuMs;
  std::vector<double> terrainTriangles, allTriangles;
};

void Print(const char* what, const Figures& f) {
  std::printf(
      "%-40s median %6.2f ms  p99 %6.2f ms  cpu median %6.2f ms | terrain triangles median %5.0f max %5.0f | "
      "all max %5.0f\n",
      what, Percentile(f.ms, 0.5), Percentile(f.ms, 0.99), Percentile(f.cpuMs, 0.5),
      Percentile(f.terrainTriangles, 0.5), Percentile(f.terrainTriangles, 1.0), Percentile(f.allTriangles, 1.0));
}

// `frames` frames; `move` places the rig and camera before each one (not timed).
template <class Move>
Figures Run(const bench::BenchWindow& window, scene::GameScene& c, render::Renderer& r, int frames, Move move) {
  Figures f;
  for (int i = 0; i < frames; ++i) {
    move(i);
    const auto start = Clock::now();
    const double cpuStart = CpuMs();
    const render::RenderStats stats = r.Render(c.graph, c.view, kWidth, kHeight);
    window.Swap();
    glFinish();  // the software rasterizer may still be drawing: count all of it
    f.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    f.cpuMs.push_back(CpuMs() - cpuStart);
    f.terrainTriangles.push_back(static_cast<double>(r.Terrain().LastDraw().triangles));
    f.allTriangles.push_back(static_cast<double>(stats.triangles));
  }
  return f;
}

// The rig 10 units above the ground at (x, z), the camera 25 units behind it on `heading`,
// also 10 above the ground, as the game holds them in flight.
void Fly(scene::GameScene& c, double x, double z, double heading) {
  const glm::vec3 offset = scene::RotateAbout({0, 0, 25}, {.axis = {0, 1, 0}, .degrees = heading});
  const auto& terrain = *c.terrain;
  const float rigY = terrain.HeightUnder({static_cast<float>(x), 0, static_cast<float>(z)}) + 10;
  c.rig->Position = {static_cast<float>(x), rigY, static_cast<float>(z), 1};
  const float camY = terrain.HeightUnder({static_cast<float>(x) + offset.x, 0, static_cast<float>(z) + offset.z}) + 10;
  c.camera->Position = {offset.x, camY - rigY, offset.z, 1};
}

}  // namespace

int main() try {
  if (chdir(ZARVEN_RUN_DIR) != 0) {
    std::perror(ZARVEN_RUN_DIR);
    return 1;
  }
  const bench::BenchWindow window(kWidth, kHeight);
  {
    scene::GameScene c;
    c.heights.MaxPoolSize = 8388608;
    c.heights.HeightMap.LoadFromFile("terrain.bmp");
    c.materials.Materials.at(0).Material.Texture.Image.LoadFromFile("snow512.jpg");
    c.materials.Materials.at(1).Material.Texture.Image.LoadFromFile("detailmap.jpg");
    c.terrain->TilesPerTexture = static_cast<float>(256.0 / c.terrain->TileSize);
    const formats::Image small = c.heights.HeightMap.Graphic();
    const formats::Image large = LargeMap(small);
    render::Renderer renderer;

    const auto start = [&](int) {
      c.rig->Position = {0, 8, 0, 1};
      c.camera->Position = {0, 15, 25, 1};
    };
    // 50 units a second at 60 frames a second; a turn of 1 degree a frame for two seconds in
    // every five, as when the pointer rests at the edge.
    double x = 0, z = 0, heading = 0;
    const auto flight = [&](int i) {
      if (i == 0) x = z = heading = 0;
      if (i % 300 >= 180) heading += 1;
      const glm::vec3 d = scene::RotateAbout({0, 0, -1}, {.axis = {0, 1, 0}, .degrees = heading});
      x += d.x * 50.0 / 60.0;
      z += d.z * 50.0 / 60.0;
      Fly(c, x, z, heading);
    };
    for (const auto& [name, map] : {std::pair{"256 x 256", &small}, std::pair{"1024 x 1024", &large}}) {
      c.heights.HeightMap.Assign(*map);
      Run(window, c, renderer, 20, start);  // warm-up: textures, tiles
      char what[96];
      std::snprintf(what, sizeof what, "player's start, %s map", name);
      Print(what, Run(window, c, renderer, 300, start));
      std::snprintf(what, sizeof what, "flight (60 s of play), %s map", name);
      Print(what, Run(window, c, renderer, 3600, flight));
      std::printf("%-40s tiles on the GPU %zu (%zu bytes), height tiles pooled %zu (%zu bytes)\n", "",
                  renderer.Terrain().LastDraw().cachedTiles, renderer.Terrain().LastDraw().cachedBytes,
                  c.heights.PoolTileCount(), c.heights.PoolBytes());
    }

    // Where the terrain's time goes: the first 20 s of the flight with both texture layers, with
    // the ground image alone, and untextured (the base colour under the fog), same geometry.
    c.heights.HeightMap.Assign(small);
    scene::TextureSettings& ground = c.materials.Materials.at(0).Material.Texture;
    scene::TextureSettings& detail = c.materials.Materials.at(1).Material.Texture;
    for (const auto& [name, groundOn, detailOn] : {std::tuple{"flight (20 s), both texture layers", true, true},
                                                   std::tuple{"flight (20 s), ground image only", true, false},
                                                   std::tuple{"flight (20 s), untextured", false, false}}) {
      ground.Disabled = !groundOn;
      detail.Disabled = !detailOn;
      Run(window, c, renderer, 20, flight);
      Print(name, Run(window, c, renderer, 1200, flight));
    }
  }
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "zarven_bench_terrain: %s\n", e.what());
  return 1;
}
