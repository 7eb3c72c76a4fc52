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
void StartUp(scene::GameScene& c) {
  c.heights.MaxPoolSize = 8388608;
  c.heights.HeightMap.LoadFromFile("terrain.bmp");
  c.materials.Materials.at(0).Material.Texture.Image.LoadFromFile("snow512.jpg");
  c.materials.Materials.at(1).Material.Texture.Image.LoadFromFile("detailmap.jpg");
  c.terrain->TilesPerTexture = static_cast<float>(256.0 / c.terrain->TileSize);
  c.hudFont.Glyphs.LoadFromFile("darkgold_font.bmp");
  game::ResetRandom();
  game::SetUpEnemyMaster(*c.enemyMaster, "killer.3ds");
  game::AddEnemyProxies(*c.squadron, *c.enemyMaster);
  // During a game: banner and high-score lines hidden, the score line shown.
  c.titleBanner->Visible = false;
  for (scene::HudText* line : c.hiscoreLines) line->Visible = false;
  c.scoreLine->Text = "SCORE: 120 TIME: 97";
}

struct FrameFigures {
  std::vector<double> ms;
  render::RenderStats last;
};

// Frames of a running game, the rig standing still: enemy step, drawing, swap. `place` puts
// the enemies where the scenario wants them before each frame (not timed).
template <class Place>
FrameFigures Frames(const bench::BenchWindow& window, scene::GameScene& c, render::Renderer& renderer, int count,
                    Place place) {
  FrameFigures f;
  for (int i = 0; i < count; ++i) {
    place();
    const auto start = Clock::now();
    game::EnemyStep(*c.squadron, *c.rig, *c.boltEmitter, c.lightning, 1.0 / 60.0);
    f.last = renderer.Render(c.graph, c.view, kWidth, kHeight);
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
    scene::MeshObject game;
    const auto start = Clock::now();
    game.LoadFromFile("killer.3ds");
    load.push_back(Ms(Clock::now() - start));
  }
  Report("master mesh load (\"killer.3ds\", read + normals)", load);

  {
    // The enemy step alone: its share of the frame's game logic.
    scene::GameScene c;
    game::ResetRandom();
    game::SetUpEnemyMaster(*c.enemyMaster, "killer.3ds");
    game::AddEnemyProxies(*c.squadron, *c.enemyMaster);
    c.squadron->ChildAt(5)->Tag = game::kStruckEnemy;
    std::vector<double> step;
    for (int i = 0; i < 20000; ++i) {
      const auto start = Clock::now();
      game::EnemyStep(*c.squadron, *c.rig, *c.boltEmitter, c.lightning, 1.0 / 60.0);
      step.push_back(Ms(Clock::now() - start));
    }
    Report("enemy step, 26 enemies (game logic only)", step);
  }

  const bench::BenchWindow window(kWidth, kHeight);

  {
    scene::GameScene c;
    StartUp(c);
    render::Renderer renderer;
    const long meshTriangles = static_cast<long>(c.enemyMaster->Mesh()->TriangleCount());

    // The rig 10 above the ground where it starts; all 26 enemies in a block ahead, in view.
    c.rig->Position.y = c.terrain->HeightUnder({0, 0, 0}) + 10.0f;
    std::vector<glm::vec4> block;
    for (int i = 0; i < 26; ++i)
      block.emplace_back(static_cast<float>(i % 6 - 2.5) * 14.0f, c.rig->Position.y + 12.0f,
                         -static_cast<float>(i / 6) * 30.0f - 30.0f, 1.0f);
    auto inView = [&] {
      for (int i = 0; i < 26; ++i) c.squadron->ChildAt(i)->Position = block[static_cast<size_t>(i)];
    };
    Frames(window, c, renderer, 30, inView);  // warm-up: uploads, tile cache
    const FrameFigures all = Frames(window, c, renderer, 600, inView);
    Report("in-game frame, all 26 enemies in view", all.ms);

    c.squadron->Visible = false;
    const FrameFigures none = Frames(window, c, renderer, 600, [] {});
    c.squadron->Visible = true;
    Report("in-game frame, squadron hidden", none.ms);

    // The squadron as start-up places it, seen from the rig's start.
    game::ResetRandom();
    scene::GameScene fresh;
    StartUp(fresh);
    fresh.rig->Position.y = fresh.terrain->HeightUnder({0, 0, 0}) + 10.0f;
    std::vector<glm::vec4> start;
    for (int i = 0; i < 26; ++i) start.push_back(fresh.squadron->ChildAt(i)->Position);
    render::Renderer renderer2;
    auto asStarted = [&] {
      for (int i = 0; i < 26; ++i) fresh.squadron->ChildAt(i)->Position = start[static_cast<size_t>(i)];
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
