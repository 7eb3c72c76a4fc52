// The picture guard: the game's own frames, drawn offscreen at 1024 x 768 and compared with
// reference pictures kept beside this file (pictures/). The world is the one start-up builds
// from the real data files; the game is played through the window's own handlers on a virtual
// clock, so every run draws the same frames: the idle start with the banner and the list, a
// flight with enemies in view and the score line, and the bolt against the sky; last a view over
// a summit into the fog. The renderer draws them as in the program, without any of its shortcuts
// (scene/RendererTuning.h), and with each shortcut alone.
//
// A view passes when at least 99.5 % of its pixels are within 3 levels of the reference in
// every channel and the mean absolute difference is under 0.5 levels. A failing view leaves
// its picture and a difference picture in the build folder (tests/render/picture_guard_differences/).
//
// When the picture is meant to change, draw new references (as the program draws) and look at
// them before committing them:
//   bash scripts/with-xvfb.sh build/tests/render/picture_guard --update-references
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Random.h"
#include "render/Renderer.h"
#include "tests/game/GameFixture.h"
#include "tests/render/OffscreenView.h"
#include "tests/render/PngFile.h"
#include "tests/support/TempFolder.h"

namespace zarven::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024, kHeight = 768;
const fs::path kRunDir = ZARVEN_RUN_DIR;
const fs::path kReferenceDir = ZARVEN_PICTURES_DIR;
const fs::path kOutputDir = ZARVEN_GUARD_OUTPUT_DIR;

// What start-up reads besides the music and the sound, which the fake media never opens. No
// "hiscore.lst": the list shows the table's defaults whatever was played in the run folder.
const char* const kDataFiles[] = {"terrain.bmp", "snow512.jpg", "detailmap.jpg", "darkgold_font.bmp", "killer.3ds"};

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kShotFrame = 100;

struct View {
  std::string name;
  formats::Image picture;
};

// The main window with fake services in a working folder of its own that holds the data files,
// after its creation handler.
class Game {
 public:
  Game() {
    for (const char* name : kDataFiles) {
#ifdef _WIN32  // (no symbolic links for a program there)
      fs::copy_file(kRunDir / name, name, fs::copy_options::overwrite_existing);
#else
      fs::create_symlink(kRunDir / name, name);
#endif
    }
    desktop.rects = {{0, 0, kWidth, kHeight}};  // the head-up texts are laid out for the view
    game::ResetRandom();
    game.Start();
    if (!errors.shown.empty()) throw std::runtime_error("start-up failed: " + errors.shown.front());
    game.Scene().view.Width = kWidth;
    game.Scene().view.Height = kHeight;
  }

  // One frame 1/60 s after the previous one, with the timer ticking once a second in between.
  void Frame() {
    nowMs_ += kFrameSeconds * 1000.0;
    ticks.now = static_cast<std::uint32_t>(nowMs_);
    if (nowMs_ >= nextTimerMs_) {
      nextTimerMs_ += 1000.0;
      game.OnSecond();
    }
    game.Tick(nowMs_ / 1000.0);
    media.sent.clear();
  }

  // Where the centre of `object` is seen, if it lies in the view.
  bool SeenAt(const scene::SceneObject& object, int& x, int& y) const {
    const scene::FrameView f = scene::MakeFrameView(game.Scene().graph, game.Scene().view, kWidth, kHeight);
    const glm::vec4 clip = f.projection * f.view * (object.AbsoluteMatrix() * glm::vec4(0, 0, 0, 1));
    if (clip.w <= 0.0f || std::abs(clip.x) >= clip.w || std::abs(clip.y) >= clip.w) return false;
    x = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * kWidth);
    y = static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * kHeight);
    return true;
  }

  // The rig at (x, z) and the camera 25 units behind it on `heading`, each 10 units above the
  // ground, as the flight holds them.
  void PlaceRig(float x, float z, float heading) {
    const scene::Terrain& terrain = *game.Scene().terrain;
    const glm::vec3 offset = scene::RotateAbout({0, 0, 25}, {.axis = {0, 1, 0}, .degrees = heading});
    const float rigY = terrain.HeightUnder({x, 0, z}) + 10;
    game.Scene().rig->Position = {x, rigY, z, 1};
    const float cameraY = terrain.HeightUnder({x + offset.x, 0, z + offset.z}) + 10;
    game.Scene().camera->Position = {offset.x, cameraY - rigY, offset.z, 1};
  }

  // A click on the nearest enemy in view; the bolt then strikes it.
  void ShootNearestEnemy() {
    const glm::vec3 eye = game.Scene().camera->AbsolutePosition();
    const scene::SceneObject* target = nullptr;
    int x = 0, y = 0;
    for (int i = 0; i < game.Scene().squadron->ChildCount(); ++i) {
      const scene::SceneObject& e = *game.Scene().squadron->ChildAt(i);
      int ex = 0, ey = 0;
      if (!SeenAt(e, ex, ey)) continue;
      if (target == nullptr || glm::distance(glm::vec3(e.AbsolutePosition()), eye) <
                                   glm::distance(glm::vec3(target->AbsolutePosition()), eye)) {
        target = &e;
        x = ex;
        y = ey;
      }
    }
    if (target == nullptr) throw std::runtime_error("no enemy in view to shoot");
    game.OnMouseDown(1, x, y);
    if (!game.Scene().boltEmitter->Visible) throw std::runtime_error("the shot missed: no bolt");
  }

  testing::TempFolder folder;  // first: the working folder for everything below
  FakeTicks ticks;
  FakeKeys keys;
  FakeDesktop desktop;
  FakeErrors errors;
  FakeMedia media;
  game::Game game{game::GameServices{ticks, keys, desktop, errors, media, [] {}, [] { return std::string("Guard"); }}};

 private:
  double nowMs_ = 1.0e6;
  double nextTimerMs_ = nowMs_ + 1000.0;
};

formats::Image Read(const OffscreenView& view) {
  const std::vector<OffscreenView::Rgb> colour = view.ReadColour();
  formats::Image image{view.Width(), view.Height(), 3, {}};
  image.pixels.reserve(colour.size() * 3);
  for (const auto& p : colour) image.pixels.insert(image.pixels.end(), p.begin(), p.end());
  return image;
}

// Draws the fixed sequence of views with `renderer`.
std::vector<View> DrawViews(const OffscreenView& view, render::Renderer& renderer) {
  Game g;
  std::vector<View> views;
  auto draw = [&](const std::string& name) {
    renderer.Render(g.game.Scene().graph, g.game.Scene().view, kWidth, kHeight);
    if (glGetError() != GL_NO_ERROR) throw std::runtime_error(name + ": GL error");
    views.push_back({name, Read(view)});
  };
  draw("idle-start");

  // A game, flown straight on through the squadron's first enemies in view, with a frame drawn
  // every quarter of a second; the score line shows from the first second on. Half way the
  // nearest enemy is shot: the frames that show the bolt say so in their names.
  g.Frame();
  g.game.OnMouseMove(kWidth / 2, kHeight / 2);
  g.game.OnMouseDown(1, kWidth / 2, kHeight / 2);
  if (!g.game.Running()) throw std::runtime_error("the game did not start");
  for (int frame = 1; frame <= 180; ++frame) {
    g.Frame();
    if (frame == kShotFrame) g.ShootNearestEnemy();
    if (frame % 15 == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "flight-%03d%s", frame, g.game.Scene().boltEmitter->Visible ? "-bolt" : "");
      draw(name);
    }
  }

  // Over a summit, looking across the valley: the most of the view lies in the fog's range,
  // with grey rock in it, where a shift of the fog shows.
  g.PlaceRig(240, 352, 210);
  draw("over-a-summit");
  return views;
}

struct Comparison {
  double withinShare = 0;  // of the pixels, within 3 levels in every channel
  double meanDifference = 0;
  int maxDifference = 0;
  bool Passes() const { return withinShare >= 0.995 && meanDifference < 0.5; }
};

Comparison Compare(const formats::Image& actual, const formats::Image& reference, formats::Image* difference) {
  Comparison c;
  if (actual.width != reference.width || actual.height != reference.height || actual.channels != reference.channels) {
    if (difference != nullptr) *difference = actual;
    return {0, 255, 255};
  }
  const size_t pixels = static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height);
  size_t within = 0;
  double sum = 0;
  if (difference != nullptr) *difference = formats::Image{actual.width, actual.height, 3, {}};
  for (size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (size_t k = p * 3; k < p * 3 + 3; ++k) {
      const int d = std::abs(actual.pixels[k] - reference.pixels[k]);
      worst = std::max(worst, d);
      sum += d;
      // Differences magnified 16 times, so that a level or two shows.
      if (difference != nullptr) difference->pixels.push_back(static_cast<std::uint8_t>(std::min(255, d * 16)));
    }
    if (worst <= 3) ++within;
    c.maxDifference = std::max(c.maxDifference, worst);
  }
  c.withinShare = static_cast<double>(within) / static_cast<double>(pixels);
  c.meanDifference = sum / static_cast<double>(pixels * 3);
  return c;
}

std::unique_ptr<OffscreenView> offscreen;

const std::map<std::string, formats::Image>& References() {
  static const std::map<std::string, formats::Image> references = [] {
    std::map<std::string, formats::Image> m;
    for (const auto& entry : fs::directory_iterator(kReferenceDir))
      if (entry.path().extension() == ".png") m[entry.path().stem().string()] = ReadPng(entry.path().string());
    return m;
  }();
  return references;
}

// The renderer's shortcuts: the program's drawing (all of them), the drawing without any, and
// each alone, so that every one is known to keep the picture by itself.
struct Tuning {
  std::string name;
  render::RendererTuning tuning;
};

std::vector<Tuning> Tunings() {
  std::vector<Tuning> t = {{"AsTheProgramDraws", render::RendererTuning::All()},
                           {"WithoutShortcuts", render::RendererTuning::None()}};
  for (const render::RendererShortcut& s : render::kRendererShortcuts)
    t.push_back({std::string(s.name) + "Alone", render::RendererTuning::Only(s.flag)});
  return t;
}

void PrintTo(const Tuning& t, std::ostream* out) { *out << t.name; }

class PictureGuard : public ::testing::TestWithParam<Tuning> {};

INSTANTIATE_TEST_SUITE_P(Drawing, PictureGuard, ::testing::ValuesIn(Tunings()),
                         [](const ::testing::TestParamInfo<Tuning>& info) { return info.param.name; });

TEST_P(PictureGuard, EveryViewMatchesItsReference) {
  render::Renderer renderer;
  renderer.SetTuning(GetParam().tuning);
  const std::vector<View> views = DrawViews(*offscreen, renderer);
  ASSERT_EQ(References().size(), views.size()) << "reference pictures in " << kReferenceDir;
  for (const View& v : views) {
    const auto found = References().find(v.name);
    ASSERT_NE(found, References().end()) << "no reference picture for " << v.name;
    formats::Image difference;
    const Comparison c = Compare(v.picture, found->second, &difference);
    char figures[160];
    std::snprintf(figures, sizeof figures, "%-16s %7.3f %% of pixels within 3 levels, mean difference %.3f, largest %d",
                  v.name.c_str(), 100.0 * c.withinShare, c.meanDifference, c.maxDifference);
    std::printf("%s\n", figures);
    if (!c.Passes()) {
      const fs::path folder = kOutputDir / GetParam().name;
      fs::create_directories(folder);
      const fs::path drawn = folder / (v.name + ".png"), differences = folder / (v.name + ".diff.png");
      WritePng(drawn.string(), v.picture);
      WritePng(differences.string(), difference);
      ADD_FAILURE() << figures << " (needed: 99.5 % and under 0.5)\n  drawn: " << drawn.string()
                    << "\n  differences x16: " << differences.string();
    }
  }
}

int UpdateReferences() {
  render::Renderer renderer;
  const std::vector<View> views = DrawViews(*offscreen, renderer);
  for (const auto& entry : fs::directory_iterator(kReferenceDir))
    if (entry.path().extension() == ".png") fs::remove(entry.path());
  for (const View& v : views) WritePng((kReferenceDir / (v.name + ".png")).string(), v.picture);
  std::printf(
      "REFERENCE PICTURES REWRITTEN: %zu pictures in %s now hold the current drawing.\n"
      "The guard will take this drawing as the intended picture from now on: look at them before you "
      "commit them.\n",
      views.size(), kReferenceDir.string().c_str());
  return 0;
}

}  // namespace
}  // namespace zarven::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  bool update = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--update-references") == 0) {
      update = true;
    } else {
      std::fprintf(stderr, "picture_guard: unknown option %s (known: --update-references, the --gtest_ ones)\n",
                   argv[i]);
      return 2;
    }
  }
  try {
    zarven::testing::offscreen =
        std::make_unique<zarven::testing::OffscreenView>(zarven::testing::kWidth, zarven::testing::kHeight);
    const int result = update ? zarven::testing::UpdateReferences() : RUN_ALL_TESTS();
    zarven::testing::offscreen.reset();
    return result;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture_guard: %s\n", e.what());
    return 1;
  }
}
