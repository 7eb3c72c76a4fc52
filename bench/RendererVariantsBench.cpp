// The renderer's shortcuts against the drawing without them, in one run: the frame during a
// game (frame handler, drawing, swap) and the idle frame (banner and list) at 1024 x 768, drawn
// without shortcuts ("before"), with each shortcut alone, with all but one, and with all of them
// ("after", the program's drawing). The variants take turns in every round, each from a freshly started
// window, in an order that moves on by one each round, so that a slow spell of a busy machine
// spreads over all of them. The game is played on a virtual clock (1/60 s a frame), so every
// variant flies the same flight and draws the same frames.
//
// Prints, for each variant and kind of frame, the median and 99th percentile of all its frames,
// the median processor time (all threads), and for both the gain over "before": the median over
// the rounds of the difference of the two round medians, which the machine's load disturbs
// least. Last, "before" and "after" side by side.
// Needs a display: bash scripts/with-xvfb.sh ./zarven_bench_variants [rounds]
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/BenchWindow.h"
#include "game/Game.h"
#include "render/Renderer.h"
#include "tests/support/Fakes.h"

using namespace zarven;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kWarmUpFrames = 20;
constexpr int kIdleFrames = 120;
constexpr int kGameFrames = 360;

struct Variant {
  std::string name;
  render::RendererTuning tuning;
};

// "before" first, "after" last. Each shortcut is timed alone, and left out of all the others:
// what it adds to the drawing the program ships.
std::vector<Variant> Variants() {
  std::vector<Variant> v = {{"before: no shortcuts", render::RendererTuning::None()}};
  for (const render::RendererShortcut& s : render::kRendererShortcuts)
    v.push_back({std::string("alone: ") + s.name, render::RendererTuning::Only(s.flag)});
  for (const render::RendererShortcut& s : render::kRendererShortcuts) {
    render::RendererTuning allBut = render::RendererTuning::All();
    allBut.*s.flag = false;
    v.push_back({std::string("all but: ") + s.name, allBut});
  }
  v.push_back({"after: all shortcuts (the program)", render::RendererTuning::All()});
  return v;
}

using bench::CpuMs;
using bench::Percentile;

// Times of frames of one kind: on the clock, and in processor time summed over all threads (the
// software rasterizer's included), which a busy machine inflates least.
struct Series {
  std::vector<double> ms, cpuMs;
  void Add(const Series& s) {
    ms.insert(ms.end(), s.ms.begin(), s.ms.end());
    cpuMs.insert(cpuMs.end(), s.cpuMs.begin(), s.cpuMs.end());
  }
};

struct Frames {
  Series game, idle;
};

// One variant's turn: a fresh window started up, idle frames, then a game with the pointer
// resting at the left edge and in the middle by turns.
Frames RunVariant(const bench::BenchWindow& window, const render::RendererTuning& tuning) {
  // The platform services stand still: the game's clock is the benchmark's virtual one.
  testing::FakeTicks ticks;
  ticks.now = 1000000;
  testing::FakeKeys keys;
  testing::FakeDesktop desktop;
  desktop.rects = {{0, 0, kWidth, kHeight}};
  testing::FakeErrors errors;
  testing::FakeMedia media;
  media.mode.clear();  // no music device answers
  game::Game game(game::GameServices{ticks, keys, desktop, errors, media, [] {}, [] { return std::string("BENCH"); }});
  game.Start();
  if (!errors.shown.empty()) throw std::runtime_error("start-up: " + errors.shown.front());
  game.Scene().view.Width = kWidth;
  game.Scene().view.Height = kHeight;
  render::Renderer renderer;
  renderer.SetTuning(tuning);

  double seconds = 1000.0;
  int frame = 0;
  auto frameInto = [&](Series* series) {
    const auto start = Clock::now();
    const double cpuStart = CpuMs();
    seconds += 1.0 / 60.0;
    ticks.now += 17;
    if (++frame % 60 == 0) game.OnSecond();
    game.Tick(seconds);
    renderer.Render(game.Scene().graph, game.Scene().view, kWidth, kHeight);
    window.Swap();
    glFinish();
    if (series == nullptr) return;
    series->ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    series->cpuMs.push_back(CpuMs() - cpuStart);
  };
  Frames f;
  for (int i = 0; i < kWarmUpFrames; ++i) frameInto(nullptr);  // programs, textures, tiles
  for (int i = 0; i < kIdleFrames; ++i) frameInto(&f.idle);
  game.OnMouseMove(5, kHeight / 2);
  game.OnMouseDown(1, kWidth / 2, kHeight / 2);
  for (int i = 0; i < kWarmUpFrames + kGameFrames; ++i) {
    if (i % 300 == 150) game.OnMouseMove(kWidth / 2, kHeight / 2);  // straight for a while
    if (i % 300 == 0) game.OnMouseMove(5, kHeight / 2);             // then turn again
    frameInto(i >= kWarmUpFrames ? &f.game : nullptr);
  }
  return f;
}

// A variant's frames of one kind over all rounds, and its medians round by round.
struct Figures {
  Series all;
  std::vector<double> roundMs, roundCpuMs;
  void Add(const Series& s) {
    all.Add(s);
    roundMs.push_back(Percentile(s.ms, 0.5));
    roundCpuMs.push_back(Percentile(s.cpuMs, 0.5));
  }
};

// The gain of `v` over `before`: the median over the rounds of the difference of their medians.
double Gain(const std::vector<double>& before, const std::vector<double>& v) {
  std::vector<double> d;
  for (size_t r = 0; r < v.size(); ++r) d.push_back(before[r] - v[r]);
  return Percentile(d, 0.5);
}

// "gain": below "before"; "after -": how much "after" is below the variant, which for "all but"
// a shortcut is what that shortcut adds to the program's drawing.
void PrintTable(const char* what, const std::vector<Variant>& variants, const std::vector<Figures>& figures) {
  std::printf("%-36s %8s %8s %8s %8s | %10s %8s %8s\n", what, "median", "p99", "gain", "after -", "cpu median", "gain",
              "after -");
  const Figures &before = figures.front(), &after = figures.back();
  for (size_t v = 0; v < variants.size(); ++v) {
    const Figures& f = figures[v];
    std::printf("%-36s %8.2f %8.2f %+8.2f %+8.2f | %10.2f %+8.2f %+8.2f\n", variants[v].name.c_str(),
                Percentile(f.all.ms, 0.5), Percentile(f.all.ms, 0.99), Gain(before.roundMs, f.roundMs),
                Gain(f.roundMs, after.roundMs), Percentile(f.all.cpuMs, 0.5), Gain(before.roundCpuMs, f.roundCpuMs),
                Gain(f.roundCpuMs, after.roundCpuMs));
  }
}

}  // namespace

int main(int argc, char** argv) try {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: zarven_bench_variants [rounds >= 1]\n");
    return 2;
  }
  if (chdir(ZARVEN_RUN_DIR) != 0) {
    std::perror(ZARVEN_RUN_DIR);
    return 1;
  }
  const bench::BenchWindow window(kWidth, kHeight);
  std::printf("view %d x %d, %s; %d rounds of %d idle and %d game frames per variant\n", kWidth, kHeight,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), rounds, kIdleFrames, kGameFrames);

  const std::vector<Variant> variants = Variants();
  const size_t count = variants.size();
  std::vector<Figures> game(count), idle(count);
  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < count; ++k) {
      const size_t v = (k + static_cast<size_t>(round)) % count;
      const Frames f = RunVariant(window, variants[v].tuning);
      game[v].Add(f.game);
      idle[v].Add(f.idle);
    }
    std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
  }

  std::printf(
      "times in ms; gain: the median over the rounds of the variant's median below that of \"before\"; "
      "after -: of \"after\"'s median below the variant's\n");
  PrintTable("game frame (logic, drawing, swap)", variants, game);
  PrintTable("idle frame (banner and list)", variants, idle);
  const Series &gameBefore = game.front().all, &gameAfter = game.back().all;
  const Series &idleBefore = idle.front().all, &idleAfter = idle.back().all;
  std::printf(
      "before -> after: game frame median %.2f -> %.2f ms, p99 %.2f -> %.2f ms (cpu median %.2f -> %.2f ms); "
      "idle frame median %.2f -> %.2f ms, p99 %.2f -> %.2f ms (cpu median %.2f -> %.2f ms)\n",
      Percentile(gameBefore.ms, 0.5), Percentile(gameAfter.ms, 0.5), Percentile(gameBefore.ms, 0.99),
      Percentile(gameAfter.ms, 0.99), Percentile(gameBefore.cpuMs, 0.5), Percentile(gameAfter.cpuMs, 0.5),
      Percentile(idleBefore.ms, 0.5), Percentile(idleAfter.ms, 0.5), Percentile(idleBefore.ms, 0.99),
      Percentile(idleAfter.ms, 0.99), Percentile(idleBefore.cpuMs, 0.5), Percentile(idleAfter.cpuMs, 0.5));
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "zarven_bench_variants: %s\n", e.what());
  return 1;
}
