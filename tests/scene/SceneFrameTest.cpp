// The frame rule of scene objects and the operations the game performs on them.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "scene/GameScene.h"
#include "scene/SceneObjects.h"

using namespace zarven::scene;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

}  // namespace

TEST(FrameRule, OwnAxesFollowUpCrossDirectionUpAndDirectionScaled) {
  SceneRoot root;
  auto* o = root.NewChild<GroupNode>();
  o->Position = {10, 20, 30, 1};
  o->Direction = {0, 1, 0, 0};
  o->Up = {0, 0, 1, 0};
  o->Scale = {4, 4, 0.3f, 0};
  // x along Up x Direction = (0,0,1) x (0,1,0) = (-1,0,0); y along Up; z along Direction.
  ExpectNear(Apply(o->AbsoluteMatrix(), {1, 0, 0}), {10 - 4, 20, 30});
  ExpectNear(Apply(o->AbsoluteMatrix(), {0, 1, 0}), {10, 20, 34});
  ExpectNear(Apply(o->AbsoluteMatrix(), {0, 0, 1}), {10, 20.3f, 30});
  // A point (a, b, c) lies at Position + a sx (Up x Dir) + b sy Up + c sz Dir.
  ExpectNear(Apply(o->AbsoluteMatrix(), {2, 3, 5}), {10 - 8, 20 + 1.5f, 30 + 12});
}

TEST(FrameRule, ChildFramesCompose) {
  SceneRoot root;
  auto* rig = root.NewChild<GroupNode>();
  rig->Position = {100, 8, -50, 1};
  auto* camera = rig->NewChild<Camera>();
  camera->Position = {0, 15, 25, 1};
  ExpectNear(camera->AbsolutePosition(), {100, 23, -25});
  EXPECT_EQ(camera->Parent(), rig);
  EXPECT_EQ(rig->ChildCount(), 1);
  EXPECT_EQ(rig->ChildAt(0), camera);
}

TEST(SceneOperations, MoveByStepSidewaysTurnByAndRoll) {
  SceneRoot root;
  auto* e = root.NewChild<ProxyObject>();
  e->Position = {0, 34, 0, 1};
  e->Direction = {0, 1, 0, 0};
  e->Up = {0, 0, 1, 0};

  e->MoveBy(1, 2, 3);
  ExpectNear(glm::vec3(e->Position), {1, 36, 3});

  // StepSideways moves along Direction x Up = (0,1,0) x (0,0,1) = (1,0,0).
  e->StepSideways(-2);
  ExpectNear(glm::vec3(e->Position), {-1, 36, 3});

  // Rolling by 90 degrees about Direction (+y) turns Up (0,0,1) to (1,0,0); Direction stays.
  e->SetRollAngle(90);
  ExpectNear(glm::vec3(e->Up), {1, 0, 0});
  ExpectNear(glm::vec3(e->Direction), {0, 1, 0});
  EXPECT_FLOAT_EQ(e->RollAngle(), 90);
  // Assigning the same angle again changes nothing; assigning another turns by the difference.
  e->SetRollAngle(90);
  ExpectNear(glm::vec3(e->Up), {1, 0, 0});
  e->SetRollAngle(0);
  ExpectNear(glm::vec3(e->Up), {0, 0, 1});

  // TurnBy(a) turns Direction right-handed by -a about Up; Up stays.
  e->TurnBy(-90);  // +90 about (0,0,1): (0,1,0) -> (-1,0,0)
  ExpectNear(glm::vec3(e->Direction), {-1, 0, 0});
  ExpectNear(glm::vec3(e->Up), {0, 0, 1});
}

TEST(SceneOperations, OrbitTargetTurnsTheOffsetAboutTheVerticalKeepingItsLength) {
  SceneRoot root;
  auto* rig = root.NewChild<GroupNode>();
  rig->Position = {5000, 8, -7000, 1};  // far from the origin: the offset must not drift
  auto* camera = rig->NewChild<Camera>();
  camera->Position = {0, 15, 25, 1};
  camera->Up = {0, 1, 0, 0};
  camera->TargetObject = rig;

  // A positive angle moves the camera towards +x (the view turns left, towards -x).
  camera->OrbitTarget(0, 90);
  ExpectNear(glm::vec3(camera->Position), {25, 15, 0}, 1e-4f);
  for (int i = 0; i < 3600; ++i) camera->OrbitTarget(0, 1);
  const glm::vec3 p(camera->Position);
  EXPECT_NEAR(std::hypot(p.x, p.z), 25.0f, 1e-3f);
  EXPECT_NEAR(p.y, 15.0f, 1e-4f);

  camera->TargetObject = nullptr;  // without a target nothing happens
  const glm::vec4 before = camera->Position;
  camera->OrbitTarget(0, 45);
  EXPECT_EQ(camera->Position, before);
}

TEST(SceneDescription, GraphOrderAndKeySettings) {
  GameScene f;
  const SceneObject& root = f.graph.Objects;
  std::vector<std::string> names;
  for (int i = 0; i < root.ChildCount(); ++i) names.push_back(root.ChildAt(i)->Name);
  const std::vector<std::string> expected = {
      "SkyDome1", "DummyCube2", "DummyCube1", "TerrainRenderer1", "GLLightSource1", "HUDText1", "HUDText2", "hiscore1",
      "hiscore2", "hiscore3", "hiscore4", "hiscore5", "hiscore6", "hiscore7", "hiscore8", "hiscore9",
      // the player's pause notice, last and hidden
      "pauseTitle", "pauseResume", "pauseEscape"};
  EXPECT_EQ(names, expected);
  for (const HudText* line : f.pauseNotice) EXPECT_FALSE(line->Visible);
  EXPECT_EQ(f.rig->ChildAt(0), f.boltEmitter);
  EXPECT_EQ(f.rig->ChildAt(1), f.camera);
  EXPECT_EQ(f.rig->ChildCount(), 2);
  EXPECT_EQ(f.squadron->ChildAt(0), f.enemyMaster);
  EXPECT_EQ(f.enemyMaster->Tag, 99);
  EXPECT_FALSE(f.boltEmitter->Visible);
  EXPECT_EQ(f.camera->TargetObject, f.rig);
  EXPECT_EQ(f.terrain->TilesPerTexture, 1.0f);
  EXPECT_EQ(f.heights.MaxPoolSize, 0);
  EXPECT_EQ(f.titleBanner->Text, "MELVOR ZARVEN 3D");
  // The sky dome's own z axis points to world +y.
  const glm::vec3 ownZ = glm::vec3(f.sky->AbsoluteMatrix() * glm::vec4(0, 0, 1, 0));
  EXPECT_NEAR(ownZ.y, 1.0f, 1e-6f);
}
