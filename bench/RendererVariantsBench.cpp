// The renderer's shortcuts against the drawing without them, in one run: the frame during a
// game (frame handler, drawing, swap) and the idle frame (banner and list) at 1024 x 768, drawn
// without shortcuts ("before"), with each shortcut alone and with all of them ("after", the
// program's drawing). The variants take turns in every round, each from a freshly started
// window, in an order that moves on by one each round, so that a slow spell of a busy machine
// spreads over all of them. The game is played on a virtual clock (1/60 s a frame), so every
// variant flies the same flight and draws the same frames.
//
// Prints, for each variant, the median and 99th percentile of all its frames, and the median
// over the rounds of its round median minus that of "before" in the same round (the gain that
// is least disturbed by the machine's load); last, "before" and "after" side by side.
// Needs a display: xvfb-run -a -s "-screen 0 1024x768x24" ./zarven_bench_variants [rounds]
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

#include "app/MainUnit.h"
#include "bench/BenchWindow.h"
#include "scene/Renderer.h"

using namespace zarven;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kWarmUpFrames = 20;
constexpr int kIdleFrames = 120;
constexpr int kGameFrames = 360;

struct Variant {
  std::string name;
  scene::RendererTuning tuning;
};

// "before" first, "after" last.
std::vector<Variant> Variants() {
  std::vector<Variant> v = {{"before: no shortcuts", scene::RendererTuning::None()}};
  for (const scene::RendererShortcut& s : scene::kRendererShortcuts)
    v.push_back({std::string("alone: ") + s.name, scene::RendererTuning::Only(s.flag)});
  v.push_back({"after: all shortcuts (the program)", scene::RendererTuning::All()});
  return v;
}

// The platform services, standing still: the game's clock is the benchmark's virtual one.
struct VirtualTicks : platform::TickSource {
  std::uint32_t now = 1000000;
  std::uint32_t GetTickCount() override { return now; }
};
struct NoKeys : platform::KeySource {
  std::int16_t GetAsyncKeyState(int) override { return 0; }
};
struct ViewDesktop : platform::DesktopSource {
  platform::Rect GetDesktopRect() override { return {0, 0, kWidth, kHeight}; }
};
struct FailOnError : platform::ErrorSink {
  void ShowError(const std::string& message) override { throw std::runtime_error("start-up: " + message); }
};
struct SilentMedia : platform::MediaControl {
  std::uint32_t SendString(const char*, char* answer, unsigned capacity) override {
    if (answer != nullptr && capacity > 0) answer[0] = '\0';
    return 0;
  }
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(static_cast<double>(v.size()) * p)) - 1)];
}

struct Frames {
  std::vector<double> game, idle;
};

// One variant's turn: a fresh window started up, idle frames, then a game with the pointer
// resting at the left edge and in the middle by turns.
Frames RunVariant(const bench::BenchWindow& window, const scene::RendererTuning& tuning) {
  VirtualTicks ticks;
  NoKeys keys;
  ViewDesktop desktop;
  FailOnError errors;
  SilentMedia media;
  app::TForm1 form(app::FormServices{ticks, keys, desktop, errors, media, [] {}, [] { return std::string("BENCH"); }});
  form.FormCreate();
  form.GLSceneViewer1.Width = kWidth;
  form.GLSceneViewer1.Height = kHeight;
  scene::Renderer renderer;
  renderer.SetTuning(tuning);

  double seconds = 1000.0;
  int frame = 0;
  auto timedFrame = [&] {
    const auto start = Clock::now();
    seconds += 1.0 / 60.0;
    ticks.now += 17;
    if (++frame % 60 == 0) form.TimerTick();
    form.FrameTick(seconds);
    renderer.Render(form.GLScene1, form.GLSceneViewer1, kWidth, kHeight);
    window.Swap();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  Frames f;
  for (int i = 0; i < kWarmUpFrames; ++i) timedFrame();  // programs, textures, tiles
  for (int i = 0; i < kIdleFrames; ++i) f.idle.push_back(timedFrame());
  form.GLSceneViewer1MouseMove(5, kHeight / 2);
  form.GLSceneViewer1MouseDown(1, kWidth / 2, kHeight / 2);
  for (int i = 0; i < kWarmUpFrames + kGameFrames; ++i) {
    if (i % 300 == 150) form.GLSceneViewer1MouseMove(kWidth / 2, kHeight / 2);  // straight for a while
    if (i % 300 == 0) form.GLSceneViewer1MouseMove(5, kHeight / 2);              // then turn again
    const double ms = timedFrame();
    if (i >= kWarmUpFrames) f.game.push_back(ms);
  }
  return f;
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
  std::vector<Frames> all(count);
  std::vector<std::vector<double>> gameMedians(count), idleMedians(count);
  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < count; ++k) {
      const size_t v = (k + static_cast<size_t>(round)) % count;
      const Frames f = RunVariant(window, variants[v].tuning);
      all[v].game.insert(all[v].game.end(), f.game.begin(), f.game.end());
      all[v].idle.insert(all[v].idle.end(), f.idle.begin(), f.idle.end());
      gameMedians[v].push_back(Percentile(f.game, 0.5));
      idleMedians[v].push_back(Percentile(f.idle, 0.5));
    }
    std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
  }

  // The gain over "before" (variant 0), round by round.
  auto gain = [&](const std::vector<std::vector<double>>& medians, size_t v) {
    std::vector<double> d;
    for (size_t r = 0; r < medians[v].size(); ++r) d.push_back(medians[0][r] - medians[v][r]);
    return Percentile(d, 0.5);
  };
  std::printf("%-36s %28s   %28s\n", "", "game frame (ms)", "idle frame (ms)");
  std::printf("%-36s %8s %8s %10s   %8s %8s %10s\n", "variant", "median", "p99", "gain", "median", "p99", "gain");
  for (size_t v = 0; v < count; ++v) {
    std::printf("%-36s %8.2f %8.2f %+10.2f   %8.2f %8.2f %+10.2f\n", variants[v].name.c_str(), Percentile(all[v].game, 0.5),
                Percentile(all[v].game, 0.99), gain(gameMedians, v), Percentile(all[v].idle, 0.5),
                Percentile(all[v].idle, 0.99), gain(idleMedians, v));
  }
  const Frames& before = all.front();
  const Frames& after = all.back();
  std::printf(
      "before -> after: game frame median %.2f -> %.2f ms, p99 %.2f -> %.2f ms; idle frame median %.2f -> %.2f ms, "
      "p99 %.2f -> %.2f ms\n",
      Percentile(before.game, 0.5), Percentile(after.game, 0.5), Percentile(before.game, 0.99),
      Percentile(after.game, 0.99), Percentile(before.idle, 0.5), Percentile(after.idle, 0.5),
      Percentile(before.idle, 0.99), Percentile(after.idle, 0.99));
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "zarven_bench_variants: %s\n", e.what());
  return 1;
}
