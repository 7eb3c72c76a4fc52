// Long play: a thousand games in a row through the window's own handlers, on a virtual clock,
// with random clicks, steering and Escape presses against a real squadron over real terrain.
// After every game the table must still be sorted and on disk, and nothing in the world may
// have gone to NaN; over the run the live heap and the scene must not grow.
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "game/Random.h"
#include "game/Squadron.h"
#include "scene/FrameView.h"
#include "scene/MeshObject.h"
#include "tests/game/GameFixture.h"
#include "tests/support/Meshes.h"
#include "tests/support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of bytes in use (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zarven::testing {
namespace {

constexpr int kGames = 1000;
constexpr int kFullLengthEvery = 20;  // every 20th game runs to its timeout: 50 of them
constexpr double kFrameSeconds = 1.0 / 60.0;

// Bytes the program holds on the heap right now. Under AddressSanitizer freed blocks sit in
// its quarantine and still count in the resident size, so ask the allocator itself.
std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Rolling grey hills, 128 x 128, so that terrain following climbs and falls.
formats::Image HeightPicture() {
  formats::Image image;
  image.width = image.height = 128;
  image.channels = 1;
  for (int r = 0; r < image.height; ++r)
    for (int c = 0; c < image.width; ++c)
      image.pixels.push_back(static_cast<std::uint8_t>(128 + 60 * std::sin(c * 0.15) + 60 * std::cos(r * 0.11)));
  return image;
}

int CountObjects(const scene::SceneObject& node) {
  int n = 1;
  for (int i = 0; i < node.ChildCount(); ++i) n += CountObjects(*node.ChildAt(i));
  return n;
}

bool Finite(const glm::vec4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool FiniteFrame(const scene::SceneObject& o) {
  return Finite(o.Position) && Finite(o.Direction) && Finite(o.Up) && Finite(o.Scale);
}

std::vector<std::uint8_t> FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Soak : public GameTest {
 protected:
  // The table is written to "hiscore.lst" in the working folder: keep it in a folder of its own.
  testing::TempFolder folder;
  std::mt19937 rng{20261215};
  // The tick counter starts shortly before its wrap, so that the run crosses it.
  double nowMs = 4294967296.0 - 3.0e6;
  double nextTimerMs = nowMs + 1000.0;

  Soak() {
    game.Scene().view.Width = 1024;
    game.Scene().view.Height = 768;
    game::GameProbe::SetPlayerName(game, "Soak");
    game::ResetRandom();
    // The master as start-up sets it up, with a mesh made here instead of read from a file.
    game.Scene().enemyMaster->SetMesh(
        CubeMesh(40.0f)) /* 8 units across at the master's scale, as big as the real fighter */;
    game.Scene().enemyMaster->Scale.x = game.Scene().enemyMaster->Scale.y = game.Scene().enemyMaster->Scale.z =
        game::kMasterScale;
    game.Scene().enemyMaster->Position.y = game::kFlightHeight;
    game.Scene().enemyMaster->SetRollAngle(static_cast<float>(game::RandomInt(360)));
    game::AddEnemyProxies(*game.Scene().squadron, *game.Scene().enemyMaster);
    game.Scene().heights.HeightMap.Assign(HeightPicture());
    ticks.now = static_cast<std::uint32_t>(std::fmod(nowMs, 4294967296.0));
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

  // One frame 1/60 s after the previous one, with the timer ticking once a second in between.
  void Frame() {
    nowMs += kFrameSeconds * 1000.0;
    ticks.now = static_cast<std::uint32_t>(std::fmod(nowMs, 4294967296.0));
    if (nowMs >= nextTimerMs) {
      nextTimerMs += 1000.0;
      game.OnSecond();
    }
    game.Tick(nowMs / 1000.0);
    media.Take();  // the fake keeps every command; a real device keeps none
  }

  // The pointer to a random place: the flight wanders, turning now and then.
  void Steer() { game.OnMouseMove(Uniform(0, 1023), Uniform(0, 767)); }

  // A shot at a random pixel; three in four are aimed at a random enemy in view instead, so
  // that strikes, struck enemies' loops and the bolt come up often.
  void Shoot() {
    int x = Uniform(0, 1023), y = Uniform(0, 767);
    if (Chance(0.75)) {
      const scene::FrameView view = scene::MakeFrameView(game.Scene().graph, game.Scene().view, 1024, 768);
      const scene::SceneObject& enemy = *game.Scene().squadron->ChildAt(Uniform(0, game::kProxyCount));
      const glm::vec4 clip = view.projection * view.view * (enemy.AbsoluteMatrix() * glm::vec4(0, 0, 0, 1));
      if (clip.w > 0.0f && std::abs(clip.x) < clip.w && std::abs(clip.y) < clip.w) {
        x = static_cast<int>((clip.x / clip.w + 1.0f) * 512.0f) + Uniform(-2, 2);
        y = static_cast<int>((1.0f - clip.y / clip.w) * 384.0f) + Uniform(-2, 2);
      }
    }
    game.OnMouseDown(Uniform(1, 3), x, y);
  }

  // One game: a start at a random pixel, then steering and shots at random, until the clock
  // runs out or Escape ends it at `escapeFrame`. Escape is then held for a few frames (it must
  // not quit while latched) and released.
  void PlayGame(int escapeFrame) {
    game.OnMouseDown(Uniform(1, 3), Uniform(0, 1023), Uniform(0, 767));
    ASSERT_TRUE(game.Running());
    for (int frame = 0; game.Running(); ++frame) {
      ASSERT_LT(frame, 182 * 60) << "a game outlasts its 180 seconds";
      if (Chance(0.05)) Steer();
      if (Chance(0.006)) Shoot();  // a shot every three seconds or so: picks are the costly part
      if (frame == escapeFrame) keys.escapeHeld = true;
      Frame();
    }
    if (keys.escapeHeld) {
      EXPECT_TRUE(game.EscapeLatched());
      for (int held = Uniform(0, 5); held > 0; --held) Frame();
      keys.escapeHeld = false;
      Frame();
      EXPECT_FALSE(game.EscapeLatched());
    }
    // A few idle frames and moves between games.
    for (int idle = Uniform(1, 30); idle > 0; --idle) {
      if (Chance(0.2)) game.OnMouseMove(Uniform(0, 1023), Uniform(0, 767));
      Frame();
    }
  }

  void CheckAfterGame(int round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(game.Score() % 10, 0);
    EXPECT_GE(game.Score(), 0);
    for (int rank = 1; rank <= scores::kHiscoreRanks; ++rank) {
      EXPECT_EQ(game.Hiscores().Rank(rank).score() % 10, 0) << "rank " << rank;
      if (rank > 1) {
        EXPECT_GE(game.Hiscores().Rank(rank - 1).score(), game.Hiscores().Rank(rank).score()) << "rank " << rank;
      }
    }
    // Once a score has entered, the file holds the table as it stands.
    const std::vector<std::uint8_t> file = FileBytes("hiscore.lst");
    if (!file.empty()) {
      const auto image = game.Hiscores().Image();
      EXPECT_EQ(file, std::vector<std::uint8_t>(image.begin(), image.end()));
    }
    EXPECT_EQ(game.Scene().squadron->ChildCount(), 1 + game::kProxyCount);
    EXPECT_TRUE(FiniteFrame(*game.Scene().rig));
    EXPECT_TRUE(FiniteFrame(*game.Scene().camera));
    EXPECT_TRUE(FiniteFrame(*game.Scene().boltEmitter));
    for (int i = 0; i < game.Scene().squadron->ChildCount(); ++i)
      EXPECT_TRUE(FiniteFrame(*game.Scene().squadron->ChildAt(i))) << "enemy " << i;
  }
};

TEST_F(Soak, AThousandGamesKeepTheTableSortedAndMemoryFlat) {
  game.Tick(nowMs / 1000.0);  // the frame clock's first tick starts it
  std::size_t heapAt100 = 0;
  int objectsAt100 = 0, timeouts = 0, entered = 0, hits = 0;
  for (int round = 1; round <= kGames; ++round) {
    const bool fullLength = round % kFullLengthEvery == 0;
    // Most games end by Escape within their first 5 seconds, some at once.
    const int escapeFrame = fullLength ? -1 : Uniform(0, 300);
    const auto before = game.Hiscores().Image();
    const std::vector<std::uint8_t> tableBefore(before.begin(), before.end());
    PlayGame(escapeFrame);
    if (HasFatalFailure()) return;
    if (fullLength) {
      ++timeouts;
      EXPECT_TRUE(game.Scene().scoreLine->Text.ends_with(" TIME: 0")) << game.Scene().scoreLine->Text;
    }
    if (game.Score() > 0) ++hits;
    const auto after = game.Hiscores().Image();
    if (!std::equal(after.begin(), after.end(), tableBefore.begin())) ++entered;
    CheckAfterGame(round);
    if (HasFailure()) return;  // one broken game is enough to read
    if (round == 100) {
      heapAt100 = LiveHeapBytes();
      objectsAt100 = CountObjects(game.Scene().graph.Objects);
    }
  }
  EXPECT_EQ(closeRequests, 0) << "Escape while latched never quits";
  EXPECT_GE(timeouts, 50);
  EXPECT_GT(hits, 0) << "random clicks struck enemies in some games";
  EXPECT_GT(entered, 0) << "some scores entered the table";
  EXPECT_EQ(CountObjects(game.Scene().graph.Objects), objectsAt100);
  // Whatever the first hundred games settled into (strings, the table's lines) stays; a
  // hundred bytes more a game would show.
  const std::size_t heapAt1000 = LiveHeapBytes();
  EXPECT_LT(heapAt1000, heapAt100 + 64 * 1024)
      << "live heap after game 100: " << heapAt100 << ", after game 1000: " << heapAt1000;
  RecordProperty("hits", hits);
  RecordProperty("entered", entered);
  RecordProperty("heap_at_100", static_cast<int>(heapAt100));
  RecordProperty("heap_at_1000", static_cast<int>(heapAt1000));
}

// Enemies that leave the player's range come back around the player, wherever the flight has
// gone: a whole game flown straight ahead (the rig ends 9,000 units from the origin) keeps the
// squadron in the player's surroundings, minute by minute.
TEST_F(Soak, AStraightFlightKeepsTheSquadronAroundThePlayerForTheWholeGame) {
  constexpr float kFogEnd = 500.0f;
  game.Tick(nowMs / 1000.0);
  game.OnMouseMove(512, 384);  // the middle: no turn
  game.OnMouseDown(1, 512, 384);
  ASSERT_TRUE(game.Running());
  double near[3] = {0, 0, 0};
  int frames[3] = {0, 0, 0};
  for (int frame = 0; game.Running(); ++frame) {
    ASSERT_LT(frame, 182 * 60);
    Frame();
    const int minute = std::min(frame / (60 * 60), 2);
    const glm::vec3 rig(game.Scene().rig->Position);
    for (int i = 0; i < game.Scene().squadron->ChildCount(); ++i)
      if (glm::distance(glm::vec3(game.Scene().squadron->ChildAt(i)->Position), rig) <= kFogEnd) near[minute] += 1;
    ++frames[minute];
  }
  EXPECT_GT(std::hypot(game.Scene().rig->Position.x, game.Scene().rig->Position.z), 8000.0f);
  for (int minute = 0; minute < 3; ++minute) {
    const double mean = near[minute] / frames[minute];
    std::printf("minute %d: %.2f enemies within %.0f units on average\n", minute + 1, mean, kFogEnd);
    RecordProperty("minute" + std::to_string(minute + 1), std::to_string(mean));
    EXPECT_GE(mean, 5.0) << "minute " << minute + 1;
  }
}

}  // namespace
}  // namespace zarven::testing
