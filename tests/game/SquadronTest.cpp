// The enemy squadron: the random source, the squadron built at start-up, and the enemy step
// (flight, the struck enemy's loop, the bolt, putting enemies back).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "game/Random.h"
#include "game/Squadron.h"
#include "scene/GameScene.h"

using namespace zarven;
using scene::SceneObject;

namespace {

const std::string kMeshFile = std::string(ZARVEN_RUN_DIR) + "/killer.3ds";

// The flight direction of an enemy: minus Direction x Up, which is also the own +x axis along
// which the fighter's nose lies.
glm::vec3 Heading(const SceneObject& e) { return glm::cross(glm::vec3(e.Up), glm::vec3(e.Direction)); }

// The scene as the window's description makes it, with the squadron set up as at start-up.
struct StartedScene {
  scene::GameScene c;
  StartedScene() {
    game::ResetRandom();
    game::SetUpEnemyMaster(*c.enemyMaster, kMeshFile);
    game::AddEnemyProxies(*c.squadron, *c.enemyMaster);
  }
  SceneObject& Enemy(int i) const { return *c.squadron->ChildAt(i); }
};

TEST(RandomSource, IsTheCongruentialGeneratorFromStateZero) {
  game::ResetRandom();
  // state = state * 134775813 + 1 (mod 2^32): 1, 134775814, 3698175007, 870078620, 1172187917.
  EXPECT_EQ(game::RandomInt(360), 0);  // 1 * 360 / 2^32
  EXPECT_DOUBLE_EQ(game::RandomReal(), 134775814.0 / 4294967296.0);
  EXPECT_EQ(game::RandomInt(1024), 881);              // 3698175007 * 1024 / 2^32, past 32 bits
  EXPECT_EQ(game::RandomInt(1024), 207);              // 870078620 * 1024 / 2^32
  EXPECT_EQ(game::RandomInt(0x7FFFFFFF), 586093958);  // 1172187917 * (2^31 - 1) / 2^32
  EXPECT_EQ(game::RandomState(), 1172187917u);
  game::ResetRandom();
  EXPECT_EQ(game::RandomState(), 0u);
}

TEST(Squadron, StartUpBuildsTheSameTwentySixEnemiesEveryTime) {
  const StartedScene first;
  const scene::GroupNode& group = *first.c.squadron;
  ASSERT_EQ(group.ChildCount(), 26);
  EXPECT_EQ(group.ChildAt(0), first.c.enemyMaster);
  EXPECT_EQ(glm::vec3(first.c.enemyMaster->Position), glm::vec3(0, 34, 0));
  EXPECT_EQ(glm::vec3(first.c.enemyMaster->Scale), glm::vec3(0.1f));
  ASSERT_NE(first.c.enemyMaster->Mesh(), nullptr);
  EXPECT_GT(first.c.enemyMaster->Mesh()->TriangleCount(), 0u);
  // The master's heading is the first draw: 0, so Up stays (0, 0, 1).
  EXPECT_EQ(first.c.enemyMaster->RollAngle(), 0.0f);
  EXPECT_EQ(glm::vec3(first.c.enemyMaster->Up), glm::vec3(0, 0, 1));
  for (int i = 0; i < 26; ++i) {
    const SceneObject& e = first.Enemy(i);
    EXPECT_EQ(e.Position.y, 34.0f);
    EXPECT_EQ(e.Tag, 99);
    EXPECT_EQ(glm::vec3(e.Direction), glm::vec3(0, 1, 0));
    if (i == 0) continue;
    const auto* p = dynamic_cast<const scene::ProxyObject*>(&e);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->MasterObject, first.c.enemyMaster);
    EXPECT_EQ(p->Name, "Feind" + std::to_string(i - 1));
    for (float v : {e.Position.x, e.Position.z}) {
      EXPECT_EQ(v, std::floor(v));
      EXPECT_GE(v, -512.0f);
      EXPECT_LE(v, 511.0f);
    }
  }

  // From the generator by hand: per proxy the draws k, x, z, heading follow the master's one.
  // Proxy 0: states 134775814 (k = 0.2 + s / 2^32), 3698175007 (x = 881 - 512),
  // 870078620 (z = 207 - 512), 1172187917 (heading 98).
  struct Expected {
    float k, x, z, heading;
  };
  const Expected expected[] = {
      {0.2313799411f, 369, -305, 98},
      {0.8716543913f, -186, -347, 134},
      {0.6256737709f, -429, -26, 25},
      {1.0408544540f, -451, -212, 330},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const SceneObject& p = first.Enemy(i + 1);
    const Expected& x = expected[i];
    EXPECT_EQ(p.Position.x, x.x);
    EXPECT_EQ(p.Position.z, x.z);
    EXPECT_FLOAT_EQ(p.Scale.x, 0.1f * x.k);
    EXPECT_EQ(p.Scale.x, p.Scale.y);
    EXPECT_EQ(p.Scale.x, p.Scale.z);
    EXPECT_EQ(p.RollAngle(), x.heading);
    // The master's Up (0, 0, 1) turned about +y by the heading: (sin r, 0, cos r).
    const double r = x.heading * std::numbers::pi / 180.0;
    EXPECT_NEAR(p.Up.x, std::sin(r), 1e-6);
    EXPECT_NEAR(p.Up.y, 0.0, 1e-6);
    EXPECT_NEAR(p.Up.z, std::cos(r), 1e-6);
  }

  const StartedScene second;
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(glm::vec4(first.Enemy(i).Position), glm::vec4(second.Enemy(i).Position));
    EXPECT_EQ(glm::vec4(first.Enemy(i).Scale), glm::vec4(second.Enemy(i).Scale));
    EXPECT_EQ(glm::vec4(first.Enemy(i).Up), glm::vec4(second.Enemy(i).Up));
  }
}

TEST(Squadron, AMeshFileThatCannotBeReadStopsTheSetUpWithAnErrorNamingIt) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("zarven-squadron-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ifstream in(kMeshFile, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string missing = (folder / "killer.3ds").string();
  const std::string cut = (folder / "cut" / "killer.3ds").string();
  fs::create_directories(folder / "cut");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

  for (const std::string& path : {missing, cut}) {
    SCOPED_TRACE(path);
    scene::GameScene c;
    game::ResetRandom();
    try {
      game::SetUpEnemyMaster(*c.enemyMaster, path);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(c.enemyMaster->Mesh(), nullptr);
    EXPECT_EQ(glm::vec3(c.enemyMaster->Scale), glm::vec3(1.0f));
    EXPECT_EQ(c.enemyMaster->Position.y, 0.0f);
    EXPECT_EQ(game::RandomState(), 0u);  // the heading was never drawn
  }
  fs::remove_all(folder);
}

TEST(EnemyStep, LiveEnemiesFlyStraightAndLevelNoseFirst) {
  StartedScene s;
  std::vector<glm::vec3> before;
  for (int i = 0; i < 26; ++i) before.push_back(glm::vec3(s.Enemy(i).Position));
  s.c.boltEmitter->Visible = true;
  const glm::vec4 target = s.c.lightning.Target;
  game::EnemyStep(*s.c.squadron, *s.c.rig, *s.c.boltEmitter, s.c.lightning, 0.5);
  for (int i = 0; i < 26; ++i) {
    SCOPED_TRACE(i);
    const SceneObject& e = s.Enemy(i);
    const glm::vec3 moved = glm::vec3(e.Position) - before[i];
    EXPECT_NEAR(glm::length(moved), 75.0f, 1e-3f);
    EXPECT_EQ(e.Position.y, 34.0f);
    const glm::vec3 nose = glm::normalize(glm::vec3(e.AbsoluteMatrix()[0]));
    EXPECT_NEAR(glm::dot(glm::normalize(moved), nose), 1.0f, 1e-5f);
    EXPECT_EQ(e.Tag, 99);
  }
  EXPECT_TRUE(s.c.boltEmitter->Visible);
  EXPECT_EQ(s.c.lightning.Target, target);
}

// One lone enemy under the group node, for the step's rules on a single object.
struct OneEnemy {
  scene::GameScene c;
  SceneObject* e;
  OneEnemy() {
    game::ResetRandom();
    // enemyMaster stays in the group, far off and level, so only its flight matters.
    c.enemyMaster->Position = {0, 34, 0, 1};
    c.enemyMaster->Direction = {0, 1, 0, 0};
    c.enemyMaster->Up = {0, 0, 1, 0};
    e = c.squadron->NewChild<scene::ProxyObject>();
    e->Direction = {0, 1, 0, 0};
    e->Up = {0, 0, 1, 0};  // heading (-1, 0, 0)
    e->Position = {0, 34, 0, 1};
    e->Tag = 99;
  }
  void Step(double dt) { game::EnemyStep(*c.squadron, *c.rig, *c.boltEmitter, c.lightning, dt); }
  void Strike() {
    e->Tag = 98;
    c.boltEmitter->Visible = true;
  }
};

TEST(EnemyStep, EnemiesOutOfRangeAlongXOrZAreTheOnlyOnesPutBack) {
  struct Case {
    float dx, dz;
    bool putBack;
  } cases[] = {
      {2048.0f, 0.0f, false},  {-2048.0f, 0.0f, false}, {0.0f, 2048.0f, false},
      {0.0f, -2048.0f, false}, {2048.25f, 0.0f, true},  {-2048.25f, 0.0f, true},
      {0.0f, 2048.25f, true},  {0.0f, -2048.25f, true}, {2000.0f, 2000.0f, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dz);
    OneEnemy s;
    s.c.rig->Position = {100.0f, 8.0f, -300.0f, 1.0f};
    s.e->Position = {100.0f + k.dx, 34.0f, -300.0f + k.dz, 1.0f};
    s.Strike();
    s.Step(0.0);
    const float fromRigAxis = std::hypot(s.e->Position.x - 100.0f, s.e->Position.z + 300.0f);
    EXPECT_EQ(std::abs(fromRigAxis - 1024.0f) < 0.01f, k.putBack) << fromRigAxis;
    EXPECT_EQ(s.e->Tag, k.putBack ? 99 : 98);
    EXPECT_TRUE(s.c.boltEmitter->Visible);  // leaving the range does not touch the bolt
  }
}

TEST(EnemyStep, FarFromTheOriginAnEnemyPutBackStaysInRangeAndFliesOn) {
  OneEnemy s;
  s.c.rig->Position = {5000.0f, 8.0f, -7000.0f, 1.0f};
  s.e->Position = {0.0f, 34.0f, 0.0f, 1.0f};  // far out of the rig's range
  s.Step(1.0 / 60.0);
  const glm::vec3 putBack(s.e->Position);
  EXPECT_NEAR(std::hypot(putBack.x - 5000.0f, putBack.z + 7000.0f), 1024.0f, 1e-2f);
  // The next frames only carry it on towards the rig's axis: no second put-back, no draw.
  const std::uint32_t state = game::RandomState();
  for (int frame = 0; frame < 60; ++frame) s.Step(1.0 / 60.0);
  EXPECT_EQ(game::RandomState(), state);
  EXPECT_NEAR(glm::distance(glm::vec3(s.e->Position), putBack), 150.0f, 1e-2f);
  EXPECT_NEAR(std::hypot(s.e->Position.x - 5000.0f, s.e->Position.z + 7000.0f), 1024.0f - 150.0f, 1e-2f);
}

TEST(EnemyStep, AStruckEnemyAtSixtyFramesASecondDropsBelowZeroInItsFortyFirstStep) {
  OneEnemy s;
  s.c.rig->Position = {10.0f, 8.0f, 20.0f, 1.0f};
  s.c.boltEmitter->Position = {1.0f, 2.0f, 3.0f, 1.0f};
  s.Strike();
  for (int step = 1; step <= 40; ++step) {
    s.Step(1.0 / 60.0);
    ASSERT_EQ(s.e->Tag, 98) << step;
    ASSERT_GE(s.e->Position.y, 0.0f) << step;
    // The bolt stays on it: from the emitter (rig + emitter offset) to the enemy.
    const glm::vec3 expected = glm::vec3(s.e->Position) - glm::vec3(11.0f, 10.0f, 23.0f);
    ASSERT_NEAR(glm::distance(glm::vec3(s.c.lightning.Target), expected), 0.0f, 1e-4f) << step;
    ASSERT_TRUE(s.c.boltEmitter->Visible);
  }
  // Bent 1 degree per step, the path's direction is h cos m - (0, 1, 0) sin m.
  EXPECT_NEAR(glm::dot(Heading(*s.e), glm::vec3(0, -1, 0)), std::sin(40.0 * std::numbers::pi / 180.0), 1e-4);
  s.Step(1.0 / 60.0);
  EXPECT_EQ(s.e->Tag, 99);
  EXPECT_NEAR(s.e->Position.y, 34.0f, 1e-4f);
  EXPECT_FALSE(s.c.boltEmitter->Visible);
}

TEST(EnemyStep, AboveAbout505FramesASecondAStruckEnemyLoopsWithoutReachingZero) {
  // The loop reaches 150 / F * cot(0.5 degrees) = 17188.7 / F below its start.
  for (const auto& [fps, dropsBelow] : {std::pair{505, true}, std::pair{506, false}}) {
    SCOPED_TRACE(fps);
    OneEnemy s;
    s.Strike();
    bool putBack = false;
    for (int step = 0; step < 720 && !putBack; ++step) {  // two full loops
      s.Step(1.0 / fps);
      putBack = s.e->Tag == 99;
    }
    EXPECT_EQ(putBack, dropsBelow);
    EXPECT_EQ(s.c.boltEmitter->Visible, !dropsBelow);
  }
}

TEST(EnemyStep, TheLaterStruckEnemySetsTheTargetAndEitherDroppingHidesTheBolt) {
  for (int dropping : {0, 1}) {
    SCOPED_TRACE(dropping);
    OneEnemy s;
    SceneObject* other = s.c.squadron->NewChild<scene::ProxyObject>();
    other->Direction = {0, 1, 0, 0};
    other->Up = {1, 0, 0, 0};
    other->Position = {5, 34, 7, 1};
    SceneObject* pair[] = {s.e, other};
    for (SceneObject* e : pair) e->Tag = 98;
    s.c.boltEmitter->Visible = true;
    // This one is diving straight down, 1 unit above the ground plane.
    pair[dropping]->Direction = {-1, 0, 0, 0};
    pair[dropping]->Up = {0, 0, 1, 0};
    pair[dropping]->Position.y = 1.0f;
    s.Step(1.0 / 60.0);
    EXPECT_EQ(pair[dropping]->Tag, 99);
    EXPECT_EQ(pair[1 - dropping]->Tag, 98);
    EXPECT_FALSE(s.c.boltEmitter->Visible);
    if (dropping == 0) {  // the later one, still falling, holds the bolt
      const glm::vec3 expected =
          glm::vec3(other->Position) - glm::vec3(s.c.rig->Position) - glm::vec3(s.c.boltEmitter->Position);
      EXPECT_EQ(glm::vec3(s.c.lightning.Target), expected);
    }
  }
}

TEST(RespawnEnemy, PutsTheEnemyBackLiveAt1024FromTheRigsAxisHeadingAcrossIt) {
  // At the start near the origin, and far from it in both directions.
  for (const glm::vec3 rig : {glm::vec3(0, 8, 0), glm::vec3(5000, 8, -7000), glm::vec3(-9000.5f, 20, 12000)}) {
    OneEnemy s;
    s.c.rig->Position = glm::vec4(rig, 1.0f);
    s.e->SetRollAngle(123.0f);
    for (int i = 0; i < 40; ++i) {
      SCOPED_TRACE(testing::Message() << "rig " << rig.x << ", " << rig.z << ", bent " << 7 * i);
      // A struck enemy somewhere in its loop.
      s.e->Tag = 98;
      s.e->Position = {300.0f, -2.0f, -700.0f, 1.0f};
      for (int bend = 0; bend < 7 * i; ++bend) s.e->TurnBy(-1.0f);
      const std::uint32_t stateBefore = game::RandomState();
      game::RespawnEnemy(*s.e, *s.c.rig);
      EXPECT_EQ(game::RandomState(), stateBefore * 134775813u + 1u);  // one draw: the heading
      EXPECT_EQ(s.e->Tag, 99);
      EXPECT_EQ(glm::vec3(s.e->Direction), glm::vec3(0, 1, 0));
      EXPECT_NEAR(s.e->Position.y, 34.0f, 1e-4f);
      // From the rig's vertical axis to the enemy.
      const glm::vec2 place(s.e->Position.x - rig.x, s.e->Position.z - rig.z);
      EXPECT_NEAR(glm::length(place), 1024.0f, 1e-2f);
      const glm::vec3 h = Heading(*s.e);
      EXPECT_NEAR(glm::dot(glm::vec2(h.x, h.z), -place / 1024.0f), 1.0f, 1e-5f);
    }
  }
}

}  // namespace
