// Rescaling the head-up texts from the 1024 x 786 design screen to the desktop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/HudScaling.h"
#include "scene/GameScene.h"
#include "tests/support/Fakes.h"

namespace zarven::game {
namespace {

using testing::FakeDesktop;

// The figures are given to about seven significant digits.
void ExpectFigure(float actual, double expected) {
  // The tolerance is one part in a million of the expected figure, and never less than 1e-6: for
  // 586.2595 that allows about 0.00059.
  EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::abs(expected)));
}
// Only x and y are compared. The trace puts the text's name on any failure, so a failing hiscore
// line can be told apart.
void ExpectPlace(const scene::HudText& t, glm::dvec2 position, glm::dvec2 scale) {
  SCOPED_TRACE(t.Name);
  ExpectFigure(t.Position.x, position.x);
  ExpectFigure(t.Position.y, position.y);
  ExpectFigure(t.Scale.x, scale.x);
  ExpectFigure(t.Scale.y, scale.y);
}

// Scales every hiscore line, then the score line and the title banner, one call each. With nine
// hiscore lines that makes the 11 desktop reads checked below.
void ScaleAll(scene::GameScene& scene, platform::DesktopSource& desktop) {
  for (scene::HudText* line : scene.hiscoreLines) game::ScaleHudToScreen(*line, desktop);
  game::ScaleHudToScreen(*scene.scoreLine, desktop);
  game::ScaleHudToScreen(*scene.titleBanner, desktop);
}

TEST(ScaleHudToScreen, DesignScreenLeavesEveryTextUnchanged) {
  scene::GameScene scene;
  FakeDesktop desktop({{0, 0, 1024, 786}});
  ScaleAll(scene, desktop);
  ExpectPlace(*scene.scoreLine, {75, 25}, {1, 1});
  ExpectPlace(*scene.titleBanner, {50, 100}, {1.5, 1.5});
  for (int i = 0; i < 9; ++i) ExpectPlace(*scene.hiscoreLines[static_cast<size_t>(i)], {0, 200 + 50 * i}, {1, 1});
  EXPECT_EQ(desktop.calls, 11u);
}

TEST(ScaleHudToScreen, CommonScreens) {
  {
    scene::GameScene scene;
    FakeDesktop desktop({{0, 0, 1024, 768}});
    ScaleAll(scene, desktop);
    ExpectPlace(*scene.scoreLine, {75, 24.427481}, {1, 0.977099});
    ExpectPlace(*scene.hiscoreLines[8], {0, 586.2595}, {1, 0.977099});
  }
  {
    scene::GameScene scene;
    FakeDesktop desktop({{0, 0, 800, 600}});
    ScaleAll(scene, desktop);
    ExpectPlace(*scene.scoreLine, {58.59375, 19.083969}, {0.78125, 0.763359});
    ExpectPlace(*scene.titleBanner, {39.0625, 76.335876}, {1.171875, 1.145038});
  }
  {
    scene::GameScene scene;
    FakeDesktop desktop({{0, 0, 1280, 1024}});
    ScaleAll(scene, desktop);
    ExpectPlace(*scene.scoreLine, {93.75, 32.569973}, {1.25, 1.302799});
  }
}

TEST(ScaleHudToScreen, ReadsTheDesktopOnEveryCallAndLeavesZAlone) {
  scene::HudText a, b;
  for (scene::HudText* t : {&a, &b}) {
    t->Position = {100, 100, 7, 1};
    t->Scale = {1, 1, 3, 0};
  }
  // A desktop that does not start at the origin, then one that has changed size.
  FakeDesktop desktop({{-800, 100, 1248, 1672}, {0, 0, 512, 393}});
  // Each call takes the next rectangle. The first is 1248 - (-800) = 2048 by 1672 - 100 = 1572,
  // twice the design screen. The second is 512 x 393, half of it.
  game::ScaleHudToScreen(a, desktop);
  game::ScaleHudToScreen(b, desktop);
  ExpectPlace(a, {200, 200}, {2, 2});
  ExpectPlace(b, {50, 50}, {0.5, 0.5});
  EXPECT_EQ(a.Position.z, 7.0f);
  EXPECT_EQ(a.Scale.z, 3.0f);
  EXPECT_EQ(b.Position.z, 7.0f);
  EXPECT_EQ(b.Scale.z, 3.0f);
}

}  // namespace
}  // namespace zarven::game
