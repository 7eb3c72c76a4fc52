// The squadron's share of a game frame: the master's mesh load at start-up, and the in-game
// frame (enemy step, drawing, swap) at 1024 x 768 with all 26 enemies in view, against the
// same frame as the squadron stands at start-up (only what is in view is drawn).
// Needs a display: bash scripts/with-xvfb.sh ./zarven_bench_squadron
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "bench/BenchWindow.h"
#include "game/Random.h"
#include "game/Squadron.h"
#include "render/Renderer.h"

using namespace zarven;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1024, kHeight = 768;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.99)) - 1)];
  std::printf("%-52s median %9.4f ms   99th percentile %9.4f ms   (%zu runs)\n", what, median, p99, ms.size());
}

// The world as start-up leaves it: terrain, textures, font, the squadron.
void StartUp(scene::TForm1Components& c) {
  c.GLBitmapHDS1.MaxPoolSize = 8388608;
  c.GLBitmapHDS1.Picture.LoadFromFile("terrain.bmp");
  c.GLMaterialLibrary1.Materials.at(0).Material.Texture.Image.LoadFromFile("snow512.jpg");
  c.GLMaterialLibrary1.Materials.at(1).Material.Texture.Image.LoadFromFile("detailmap.jpg");
  c.TerrainRenderer1->TilesPerTexture = static_cast<float>(256.0 / c.TerrainRenderer1->TileSize);
  c.BitmapFont1.Glyphs.LoadFromFile("darkgold_font.bmp");
  game::ResetRandom();
  game::SetUpMaster(*c.Feind, "killer.3ds");
  game::AddFeinde(*c.DummyCube2, *c.Feind);
  // During a game: banner and high-score lines hidden, the score line shown.
  c.HUDText2->Visible = false;
  for (scene::THUDText* line : c.HiscoreLines()) line->Visible = false;
  c.HUDText1->Text = "SCORE: 120 TIME: 97";
}

struct FrameFigures {
  std::vector<double> ms;
  scene::RenderStats last;
};

// Frames of a running game, the rig standing still: enemy step, drawing, swap. `place` puts
// the enemies where the scenario wants them before each frame (not timed).
template <class Place>
FrameFigures Frames(const bench::BenchWindow& window, scene::TForm1Components& c, scene::Renderer& renderer, int count,
                    Place place) {
  FrameFigures f;
  for (int i = 0; i < count; ++i) {
    place();
    const auto start = Clock::now();
    game::EnemyStep(*c.DummyCube2, *c.DummyCube1, *c.Sphere1, c.GLThorFXManager1, 1.0 / 60.0);
    f.last = renderer.Render(c.GLScene1, c.GLSceneViewer1, kWidth, kHeight);
    window.Swap();
    glFinish();  // the software rasterizer may still be drawing: count all of it
    f.ms.push_back(Ms(Clock::now() - start));
  }
  return f;
}

}  // namespace

int main() try {
  if (chdir(ZARVEN_RUN_DIR) != 0) {
    std::perror(ZARVEN_RUN_DIR);
    return 1;
  }
  std::vector<double> load;
  for (int i = 0; i < 200; ++i) {
    scene::TFreeForm form;
    const auto start = Clock::now();
    form.LoadFromFile("killer.3ds");
    load.push_back(Ms(Clock::now() - start));
  }
  Report("master mesh load (\"killer.3ds\", read + normals)", load);

  {
    // The enemy step alone: its share of the frame's game logic.
    scene::TForm1Components c;
    game::ResetRandom();
    game::SetUpMaster(*c.Feind, "killer.3ds");
    game::AddFeinde(*c.DummyCube2, *c.Feind);
    c.DummyCube2->ChildAt(5)->Tag = game::kStruckEnemy;
    std::vector<double> step;
    for (int i = 0; i < 20000; ++i) {
      const auto start = Clock::now();
      game::EnemyStep(*c.DummyCube2, *c.DummyCube1, *c.Sphere1, c.GLThorFXManager1, 1.0 / 60.0);
      step.push_back(Ms(Clock::now() - start));
    }
    Report("enemy step, 26 enemies (game logic only)", step);
  }

  const bench::BenchWindow window(kWidth, kHeight);

  {
    scene::TForm1Components c;
    StartUp(c);
    scene::Renderer renderer;
    const long meshTriangles = static_cast<long>(c.Feind->Mesh()->TriangleCount());

    // The rig 10 above the ground where it starts; all 26 enemies in a block ahead, in view.
    c.DummyCube1->Position.y = c.TerrainRenderer1->HeightUnder({0, 0, 0}) + 10.0f;
    std::vector<glm::vec4> block;
    for (int i = 0; i < 26; ++i)
      block.emplace_back(static_cast<float>(i % 6 - 2.5) * 14.0f, c.DummyCube1->Position.y + 12.0f,
                         -static_cast<float>(i / 6) * 30.0f - 30.0f, 1.0f);
    auto inView = [&] {
      for (int i = 0; i < 26; ++i) c.DummyCube2->ChildAt(i)->Position = block[static_cast<size_t>(i)];
    };
    Frames(window, c, renderer, 30, inView);  // warm-up: uploads, tile cache
    const FrameFigures all = Frames(window, c, renderer, 600, inView);
    Report("in-game frame, all 26 enemies in view", all.ms);

    c.DummyCube2->Visible = false;
    const FrameFigures none = Frames(window, c, renderer, 600, [] {});
    c.DummyCube2->Visible = true;
    Report("in-game frame, squadron hidden", none.ms);

    // The squadron as start-up places it, seen from the rig's start.
    game::ResetRandom();
    scene::TForm1Components fresh;
    StartUp(fresh);
    fresh.DummyCube1->Position.y = fresh.TerrainRenderer1->HeightUnder({0, 0, 0}) + 10.0f;
    std::vector<glm::vec4> start;
    for (int i = 0; i < 26; ++i) start.push_back(fresh.DummyCube2->ChildAt(i)->Position);
    scene::Renderer renderer2;
    auto asStarted = [&] {
      for (int i = 0; i < 26; ++i) fresh.DummyCube2->ChildAt(i)->Position = start[static_cast<size_t>(i)];
    };
    Frames(window, fresh, renderer2, 30, asStarted);
    const FrameFigures started = Frames(window, fresh, renderer2, 600, asStarted);
    Report("in-game frame, squadron as at start-up", started.ms);

    std::printf(
        "mesh: %ld triangles; triangles per frame: all in view %ld (squadron %ld, %ld draw calls), "
        "hidden %ld, as at start-up %ld\n",
        meshTriangles, all.last.triangles, all.last.triangles - none.last.triangles,
        all.last.drawCalls - none.last.drawCalls, none.last.triangles, started.last.triangles);
  }
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "zarven_bench_squadron: %s\n", e.what());
  return 1;
}
