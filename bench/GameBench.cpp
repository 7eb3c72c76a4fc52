// The whole game on this machine, against the targets: the frame during a game (logic, drawing
// and swap at 1024 x 768, played as a player plays: the one-second timer writing the score line,
// a shot about every second, the bolt on every enemy struck), triangles per frame, the idle
// frame, the game logic of one frame as the frame clock runs it, the pick query on a click,
// start-up without the name dialog, and peak resident memory.
// Needs a display: bash scripts/with-xvfb.sh ./zarven_bench_game [--window WIDTHxHEIGHT]
// Full screen it draws the display's size (ZARVEN_XVFB_SCREEN=1920x1080x24 for a larger one);
// with --window, a window of that size laid out as the game lays it out.
#include <epoxy/gl.h>
#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <psapi.h>
#else
#include <sys/resource.h>
#endif
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/glm.hpp>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameWindow.h"
#include "bench/BenchFigures.h"
#include "game/Game.h"
#include "game/Squadron.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "scene/PickQuery.h"
#include "sound/GameAudio.h"
#include "sound/MediaCommandInterpreter.h"

using namespace zarven;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(const char* what, const std::vector<double>& values, const char* unit = "ms") {
  const double median = bench::Percentile(values, 0.5), p99 = bench::Percentile(values, 0.99);
  std::printf("%-44s median %9.3f %s   99th percentile %9.3f %s   (%zu runs)\n", what, median, unit, p99, unit,
              values.size());
}

struct PrintErrors : platform::ErrorSink {
  void ShowError(const std::string& message) override { std::fprintf(stderr, "start-up error: %s\n", message.c_str()); }
};

// Where a frame's time goes.
std::vector<double> drawTimes, swapTimes;

// Where a shot goes: the nearest live enemy in view within the shot's reach (the sky dome, about
// 450 units from the camera), else the middle of the view.
glm::ivec2 Aim(game::Game& game, int width, int height) {
  const scene::FrameView f = scene::MakeFrameView(game.Scene().graph, game.Scene().view, width, height);
  glm::ivec2 aim(width / 2, height / 2);
  float nearest = 400.0f;
  for (int i = 0; i < game.Scene().squadron->ChildCount(); ++i) {
    const scene::SceneObject& enemy = *game.Scene().squadron->ChildAt(i);
    const glm::vec3 at = enemy.AbsolutePosition();
    const glm::vec4 clip = f.projection * f.view * glm::vec4(at, 1.0f);
    const float distance = glm::length(at - f.eye);
    if (enemy.Tag != game::kLiveEnemy || clip.w <= 0.0f || distance >= nearest) continue;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    if (std::fabs(ndc.x) > 0.95f || std::fabs(ndc.y) > 0.95f) continue;
    nearest = distance;
    aim = glm::ivec2(static_cast<int>((ndc.x + 1.0f) * 0.5f * static_cast<float>(width)),
                     static_cast<int>((1.0f - ndc.y) * 0.5f * static_cast<float>(height)));
  }
  return aim;
}

// A game as a player plays it: a shot about every second.
struct Play {
  bool shooting = false;
  Clock::time_point lastShot{};
  int shots = 0, hits = 0, boltFrames = 0;
};

// One pass of the event loop, without pacing: a press when one is due (a shot at an enemy),
// the one-second timer when it is due, and the frame; returns its time.
double Frame(platform::Application& app, game::Game& game, app::GameWindow& view, SDL_Window* window,
             Play* play = nullptr) {
  const auto t0 = Clock::now();
  if (play != nullptr && play->shooting && t0 - play->lastShot >= std::chrono::seconds(1)) {
    play->lastShot = t0;
    const glm::ivec2 aim = Aim(game, app.ViewWidth(), app.ViewHeight());
    const std::int32_t score = game.Score();
    game.OnMouseDown(1, aim.x, aim.y);
    ++play->shots;
    if (game.Score() != score) ++play->hits;
  }
  if (game.SecondTimer().Due(SDL_GetTicks64())) game.OnSecond();
  game.Tick(platform::HighResolutionSeconds());
  const auto t1 = Clock::now();
  view.Paint(app.ViewWidth(), app.ViewHeight());
  glFinish();
  const auto t2 = Clock::now();
  SDL_GL_SwapWindow(window);
  glFinish();
  const auto t3 = Clock::now();
  drawTimes.push_back(Ms(t2 - t1));
  swapTimes.push_back(Ms(t3 - t2));
  if (play != nullptr && game.Scene().boltEmitter->Visible) ++play->boltFrames;
  return Ms(t3 - t0);
}

void RequireRunning(const game::Game& game, const char* when) {
  if (game.Running()) return;
  std::fprintf(stderr, "the game ended %s: the figures would not be a game's\n", when);
  std::exit(1);
}

// What every measurement drives: the program's window with the game in it.
struct Bench {
  platform::Application& app;
  game::Game& game;
  app::GameWindow& view;
  SDL_Window* window;
  sound::MediaCommandInterpreter& media;
};

void MeasureIdleFrames(Bench& b) {
  std::vector<double> idle;
  for (int i = 0; i < 200; ++i) idle.push_back(Frame(b.app, b.game, b.view, b.window));
  Report("idle frame (banner and list)", idle);
  Report("  of which drawing", drawTimes);
  Report("  of which the swap", swapTimes);
  drawTimes.clear();
  swapTimes.clear();
}

// A game: the pointer rests at the left edge, so the view turns, then goes straight for a
// while, and so on; a shot about every second, at an enemy when one is in view.
void MeasureGameFrames(Bench& b) {
  game::Game& game = b.game;
  game.OnMouseMove(5, 300);
  game.OnMouseDown(1, 512, 384);
  Play play;
  play.shooting = true;
  play.lastShot = Clock::now();
  std::vector<double> gameFrames, triangles;
  for (int i = 0; i < 1200; ++i) {
    gameFrames.push_back(Frame(b.app, game, b.view, b.window, &play));
    triangles.push_back(static_cast<double>(b.view.LastFrameStats().triangles));
    if (i % 300 == 150) game.OnMouseMove(512, 300);  // straight for a while, then turn again
    if (i % 300 == 0) game.OnMouseMove(5, 300);
  }
  RequireRunning(game, "during the game frames");
  Report("frame during a game (logic, drawing, swap)", gameFrames);
  Report("  of which drawing", drawTimes);
  Report("  of which the swap", swapTimes);
  Report("triangles drawn in a game frame", triangles, "  ");
  std::printf("  played: %d shots, %d hits, the bolt shown in %d of %zu frames, score line \"%s\"\n", play.shots,
              play.hits, play.boltFrames, gameFrames.size(), game.Scene().scoreLine->Text.c_str());
}

void MeasurePicks(Bench& b) {
  std::vector<double> picks;
  for (int i = 0; i < 300; ++i) {
    const int x = 37 + (i * 97) % (b.app.ViewWidth() - 74), y = 20 + (i * 61) % (b.app.ViewHeight() - 38);
    const auto t0 = Clock::now();
    const scene::PickHit hit = scene::PickAt(b.game.Scene().graph, b.game.Scene().view, x, y);
    picks.push_back(Ms(Clock::now() - t0));
    (void)hit;
  }
  Report("pick query on a click", picks);
}

// The game logic of a frame: the frame clock's whole tick as the event loop calls it (the
// bolt's reshaping, then the frame handler), without drawing, in batches to see below the
// clock's resolution. The counter readings step by a 60th of a second, so that every tick
// moves the game as a frame at 60 Hz does. First the event loop dispatches what the window
// received (its keyboard focus), and a shot puts the bolt on an enemy.
void MeasureGameLogic(Bench& b) {
  game::Game& game = b.game;
  b.app.SetEvents(&b.view, &game.SecondTimer());
  for (int i = 0; i < 5; ++i) b.app.ProcessMessages();
  std::printf("keyboard focus on the main window: %s\n", SDL_GetKeyboardFocus() == b.window ? "yes" : "no");
  const glm::ivec2 aim = Aim(game, b.app.ViewWidth(), b.app.ViewHeight());
  game.OnMouseDown(1, aim.x, aim.y);
  RequireRunning(game, "before the game logic was timed");
  std::vector<double> logic;
  double counter = platform::HighResolutionSeconds();
  for (int batch = 0; batch < 200; ++batch) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i) game.Tick(counter += 1.0 / 60.0);
    logic.push_back(Ms(Clock::now() - t0) * 1000.0 / 50.0);
    RequireRunning(game, "while the game logic was timed");
  }
  Report("game logic of one frame (no drawing)", logic, "us");

  // Its parts: the music watch, the flight and the enemy step.
  std::vector<double> music;
  char modeNow[256] = {}, modePrev[257] = {};  // the game's own pair is its own
  for (int batch = 0; batch < 200; ++batch) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i) sound::PollMusic(b.media, modeNow, modePrev);
    music.push_back(Ms(Clock::now() - t0) * 1000.0 / 50.0);
  }
  Report("  of which the music watch", music, "us");
}

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine options;
  try {
    options = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const app::UsageError&) {
    options.action = app::CommandLine::Action::Help;  // said below
  }
  if (options.action != app::CommandLine::Action::Play) {
    std::fprintf(stderr, "usage: %s [--window WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  if (chdir(ZARVEN_RUN_DIR) != 0) {
    std::perror(ZARVEN_RUN_DIR);
    return 1;
  }
  platform::Application app("Zarven 3D");
  if (options.window)
    app.CreateMainWindow(*options.window);
  else
    app.CreateMainWindow();
  app.ShowMainWindow();
  app.MakeMainWindow();
  SDL_GL_SetSwapInterval(0);
  platform::SystemTicks ticks;
  platform::SdlDesktop screen;
  app::ScreenMode desktop(app, screen, options.window, std::nullopt);
  PrintErrors errors;
  sound::MediaCommandInterpreter media;
  game::Game game(
      game::GameServices{ticks, app.Keys(), desktop, errors, media, [] {}, [] { return std::string("BENCH"); }});
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  std::printf("view %d x %d%s, %s\n", app.ViewWidth(), app.ViewHeight(), options.window ? " (in a window)" : "",
              glGetString(GL_RENDERER));

  const auto c0 = Clock::now();
  game.Start();
  std::printf("%-44s %9.3f ms\n", "start-up steps (name dialog answered at once)", Ms(Clock::now() - c0));

  app::GameWindow view(game, desktop);
  Bench run{app, game, view, window, media};
  MeasureIdleFrames(run);
  MeasureGameFrames(run);
  MeasurePicks(run);
  MeasureGameLogic(run);

#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS memory{};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
  const double peakKiB = static_cast<double>(memory.PeakWorkingSetSize) / 1024.0;
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakKiB = static_cast<double>(usage.ru_maxrss);
#endif
  std::printf("%-44s %9.1f MB\n", "peak resident memory", peakKiB / 1024.0);
  return 0;
}
