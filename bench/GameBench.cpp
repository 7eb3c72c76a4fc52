// The whole game on this machine, against the targets: the frame during a game (logic, drawing
// and swap at 1024 x 768), triangles per frame, the idle frame, the game logic of one frame,
// the pick query on a click, start-up without the name dialog, and peak resident memory.
// Needs a display: xvfb-run -a -s "-screen 0 1024x768x24" ./zarven_bench_game
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/MainUnit.h"
#include "audio/Audio.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/MediaCommandInterpreter.h"
#include "scene/PickQuery.h"

using namespace zarven;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(const char* what, std::vector<double> values, const char* unit = "ms") {
  std::sort(values.begin(), values.end());
  const double median = values[values.size() / 2];
  const double p99 = values[std::min(values.size() - 1, static_cast<size_t>(std::ceil(values.size() * 0.99)) - 1)];
  std::printf("%-44s median %9.3f %s   99th percentile %9.3f %s   (%zu runs)\n", what, median, unit, p99, unit,
              values.size());
}

struct PrintErrors : platform::ErrorSink {
  void ShowError(const std::string& message) override { std::fprintf(stderr, "start-up error: %s\n", message.c_str()); }
};

// Where a frame's time goes.
std::vector<double> drawTimes, swapTimes;

// One frame as the event loop runs it, without pacing; returns its time.
double Frame(platform::Application& app, app::TForm1& form, SDL_Window* window) {
  const auto t0 = Clock::now();
  form.FrameTick(platform::HighResolutionSeconds());
  const auto t1 = Clock::now();
  form.Paint(app.ViewWidth(), app.ViewHeight());
  glFinish();
  const auto t2 = Clock::now();
  SDL_GL_SwapWindow(window);
  glFinish();
  const auto t3 = Clock::now();
  drawTimes.push_back(Ms(t2 - t1));
  swapTimes.push_back(Ms(t3 - t2));
  return Ms(t3 - t0);
}

}  // namespace

int main() {
  if (chdir(ZARVEN_RUN_DIR) != 0) {
    std::perror(ZARVEN_RUN_DIR);
    return 1;
  }
  platform::Application app("Zarven 3D");
  app.CreateMainWindow();
  app.ShowMainWindow();
  app.MakeMainWindow();
  SDL_GL_SetSwapInterval(0);
  platform::SystemTicks ticks;
  platform::SdlDesktop desktop;
  PrintErrors errors;
  platform::MediaCommandInterpreter media;
  app::TForm1 form(app::FormServices{ticks, app.Keys(), desktop, errors, media, [] {}, [] { return std::string("BENCH"); }});
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  std::printf("view %d x %d, %s\n", app.ViewWidth(), app.ViewHeight(), glGetString(GL_RENDERER));

  const auto c0 = Clock::now();
  form.FormCreate();
  std::printf("%-44s %9.3f ms\n", "start-up steps (name dialog answered at once)", Ms(Clock::now() - c0));

  std::vector<double> idle;
  for (int i = 0; i < 200; ++i) idle.push_back(Frame(app, form, window));
  Report("idle frame (banner and list)", idle);
  Report("  of which drawing", drawTimes);
  Report("  of which the swap", swapTimes);
  drawTimes.clear();
  swapTimes.clear();

  // A game: the pointer rests at the left edge, so the view turns all the time.
  form.GLSceneViewer1MouseMove(5, 300);
  form.GLSceneViewer1MouseDown(1, 512, 384);
  std::vector<double> game, triangles;
  for (int i = 0; i < 1200; ++i) {
    game.push_back(Frame(app, form, window));
    triangles.push_back(static_cast<double>(form.LastFrameStats().triangles));
    if (i % 300 == 150) form.GLSceneViewer1MouseMove(512, 300);  // straight for a while, then turn again
    if (i % 300 == 0) form.GLSceneViewer1MouseMove(5, 300);
  }
  Report("frame during a game (logic, drawing, swap)", game);
  Report("  of which drawing", drawTimes);
  Report("  of which the swap", swapTimes);
  Report("triangles drawn in a game frame", triangles, "  ");

  std::vector<double> picks;
  for (int i = 0; i < 300; ++i) {
    const int x = 37 + (i * 97) % 950, y = 20 + (i * 61) % 730;
    const auto t0 = Clock::now();
    const scene::PickHit hit = scene::PickAt(form.GLScene1, form.GLSceneViewer1, x, y);
    picks.push_back(Ms(Clock::now() - t0));
    (void)hit;
  }
  Report("pick query on a click", picks);

  // The frame handler alone (no drawing), in batches to see below the clock's resolution,
  // after the event loop has dispatched what the window received (its keyboard focus).
  app.SetEvents(&form, &form.Timer1);
  for (int i = 0; i < 5; ++i) app.ProcessMessages();
  std::printf("keyboard focus on the main window: %s\n", SDL_GetKeyboardFocus() == window ? "yes" : "no");
  std::vector<double> logic;
  for (int batch = 0; batch < 200; ++batch) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i) form.GLCadencer1Progress(1.0 / 60.0, 0.0);
    logic.push_back(Ms(Clock::now() - t0) * 1000.0 / 50.0);
  }
  Report("game logic of one frame (no drawing)", logic, "us");

  // Its parts: the music watch, the flight and the enemy step.
  std::vector<double> music;
  for (int batch = 0; batch < 200; ++batch) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i) audio::PollMusic(media, form.MusicModeNow, form.MusicModePrev);
    music.push_back(Ms(Clock::now() - t0) * 1000.0 / 50.0);
  }
  Report("  of which the music watch", music, "us");

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%-44s %9.1f MB\n", "peak resident memory", usage.ru_maxrss / 1024.0);
  return 0;
}
