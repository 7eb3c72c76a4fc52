// The player's flight: steering zones, speed, turn rate and terrain following.
#include <cmath>
#include <cstdint>
#include <utility>

#include "game/Flight.h"
#include "tests/game/GameFixture.h"

namespace zarven::testing {
namespace {

TEST(SteeringZones, TenthsOfTheViewWidth) {
  struct Case {
    int x, width, zone;
  } cases[] = {{0, 1024, 1},    {101, 1024, 1}, {102, 1024, 0}, {921, 1024, 0}, {922, 1024, 2},
               {1023, 1024, 2}, {80, 800, 0},   {720, 800, 0},  {79, 800, 1},   {721, 800, 2}};
  for (const Case& c : cases) {
    scene::ViewSettings view;
    view.Width = c.width;
    EXPECT_EQ(static_cast<std::int32_t>(game::SteeringZone(c.x, view)), c.zone) << c.x << " of " << c.width;
  }
}

using Flight = GameTest;

float HorizontalDistance(const glm::vec4& a, const glm::vec4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(Flight, FiftyUnitsASecondAtAnyFrameRate) {
  // Driven by the frame clock as the event loop drives it: each frame is handed the time since
  // the previous reading of the counter.
  double counter = 86400.0;
  game.Tick(counter);  // the clock's first tick starts it at 0, while idle
  for (int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    game::GameProbe::SetRunning(game, false);
    game.OnMouseDown(1, 10, 10);
    const glm::vec4 start = game.Scene().rig->Position;
    for (int i = 0; i < fps; ++i) game.Tick(counter += 1.0 / fps);
    EXPECT_NEAR(HorizontalDistance(game.Scene().rig->Position, start), 50.0f, 0.01f);
  }
  // A reading equal to the last one is a frame of no time: nothing moves.
  const glm::vec4 rig = game.Scene().rig->Position;
  game.Tick(counter);
  EXPECT_EQ(game.Scene().rig->Position, rig);
}

TEST_F(Flight, EachEdgeTurnsSixtyDegreesASecondItsWayAndTheMiddleFliesStraight) {
  // The heading is the camera's bearing from the rig: 0 at the start, where the view looks
  // along -z. A turn to the left swings the camera towards +x and the view towards -x.
  const auto heading = [this] {
    return std::atan2(game.Scene().camera->Position.x, game.Scene().camera->Position.z) * 180.0 / 3.14159265358979;
  };
  game.OnMouseMove(5, 300);  // while idle: the zone is kept for the game
  EXPECT_EQ(game.CurrentSteering(), game::Steering::kTurnLeft);
  game.OnMouseDown(1, 10, 10);
  struct Case {
    int x;
    double headingAfterASecond;
  } cases[] = {{5, 60.0}, {512, 60.0}, {1019, 0.0}, {1019, -60.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    game.OnMouseMove(c.x, 300);
    const glm::vec4 start = game.Scene().rig->Position;
    for (int i = 0; i < 60; ++i) Frame(1.0 / 60);
    EXPECT_NEAR(heading(), c.headingAfterASecond, 0.05);
    EXPECT_NEAR(std::hypot(game.Scene().camera->Position.x, game.Scene().camera->Position.z), 25.0f, 1e-3f);
    if (c.x == 512) {  // straight on, away from the camera: 50 units towards -x and -z
      EXPECT_NEAR(game.Scene().rig->Position.x - start.x, -50.0 * std::sin(glm::radians(60.0)), 0.01);
      EXPECT_NEAR(game.Scene().rig->Position.z - start.z, -50.0 * std::cos(glm::radians(60.0)), 0.01);
    }
  }
}

TEST_F(Flight, NothingMovesWhileIdle) {
  const glm::vec4 rig = game.Scene().rig->Position, camera = game.Scene().camera->Position;
  game.OnMouseMove(1000, 300);
  for (int i = 0; i < 10; ++i) Frame(0.02);
  EXPECT_EQ(game.Scene().rig->Position, rig);
  EXPECT_EQ(game.Scene().camera->Position, camera);
}

TEST_F(Flight, TheEmitterTakesTheCamerasPlaceOfThisFrameAndHeightOfThePrevious) {
  game.OnMouseMove(5, 300);
  game.OnMouseDown(1, 10, 10);
  const float heightBefore = game.Scene().camera->Position.y;
  Frame(0.1);
  EXPECT_FLOAT_EQ(game.Scene().boltEmitter->Position.y, heightBefore);
  Frame(0.1);
  EXPECT_FLOAT_EQ(game.Scene().boltEmitter->Position.x, game.Scene().camera->Position.x);
  EXPECT_FLOAT_EQ(game.Scene().boltEmitter->Position.z, game.Scene().camera->Position.z);
}

TEST_F(Flight, TheFrameInWhichEscapeEndsTheGameStillFollowsTheTerrain) {
  game.OnMouseDown(1, 10, 10);
  keys.escapeHeld = true;
  const glm::vec4 start = game.Scene().rig->Position;
  Frame(0.5);
  EXPECT_FALSE(game.Running());
  EXPECT_NEAR(HorizontalDistance(game.Scene().rig->Position, start), 25.0f, 1e-3f);
  EXPECT_FLOAT_EQ(game.Scene().boltEmitter->Position.z, game.Scene().camera->Position.z);
  // Without a height picture the ground is at 0, so rig and camera sit at 10.
  EXPECT_FLOAT_EQ(game.Scene().rig->Position.y, 10.0f);
  EXPECT_FLOAT_EQ(game.Scene().rig->Position.y + game.Scene().camera->Position.y, 10.0f);
  const glm::vec4 after = game.Scene().rig->Position;
  Frame(0.5);  // from the next frame on nothing moves
  EXPECT_EQ(game.Scene().rig->Position, after);
}

TEST_F(Flight, RigAndCameraEachKeepTenUnitsOverTheGroundBelowThemselves) {
  // A ramp rising towards +z: grey level 4 r on row r (32 x 32 samples), so the ground lies at
  // (z - 128) x 0.3 and the camera, 25 units further up the slope than the rig, sits higher.
  formats::Image ramp{32, 32, 1, {}};
  for (int r = 0; r < 32; ++r) ramp.pixels.insert(ramp.pixels.end(), 32, static_cast<std::uint8_t>(4 * r));
  game.Scene().heights.HeightMap.Assign(std::move(ramp));
  auto ground = [](float z) { return (z - 128.0f) * 0.3f; };
  game.Scene().rig->Position = {-40, 8, 40, 1};  // over the ramp's middle, well away from its wrap
  game.OnMouseDown(1, 10, 10);
  Frame(0.1);  // the rig flies 5 units towards -z, down the slope
  const glm::vec3 rig(game.Scene().rig->Position), camera = rig + glm::vec3(game.Scene().camera->Position);
  EXPECT_FLOAT_EQ(rig.z, 35.0f);
  EXPECT_NEAR(rig.y, ground(rig.z) + 10, 1e-4f);
  EXPECT_NEAR(camera.y, ground(camera.z) + 10, 1e-4f);
  // 7.5 units over the rig: the ground under the rig would have left the camera level with it.
  EXPECT_NEAR(game.Scene().camera->Position.y, 7.5f, 1e-4f);
}

}  // namespace
}  // namespace zarven::testing
