// The squadron on rendered frames: the master and all 25 proxies draw the one mesh from one
// GPU buffer, each under its own placement, lit; enemies outside the view cost nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/Random.h"
#include "game/Squadron.h"
#include "scene/MeshDrawer.h"
#include "scene/Renderer.h"
#include "tests/gl/OffscreenView.h"

namespace zarven::scene {
namespace {

constexpr int kWidth = 1024, kHeight = 768;
const std::string kMeshFile = std::string(ZARVEN_RUN_DIR) + "/killer.3ds";

class SquadronDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // An offscreen view: a hidden window's own pixels are not ours to read.
    view_ = std::make_unique<testing::OffscreenView>(kWidth, kHeight);

    game::ResetRandom();
    game::SetUpMaster(*c_.Feind, kMeshFile);
    game::AddFeinde(*c_.DummyCube2, *c_.Feind);
    c_.TerrainRenderer1->Visible = false;  // only the sky and the squadron
    // All 26 in a block ahead of the camera, which looks from (0, 23, 25) at (0, 8, 0).
    for (int i = 0; i < 26; ++i) {
      TGLBaseSceneObject& e = *c_.DummyCube2->ChildAt(i);
      e.Position = {static_cast<float>(i % 6 - 2.5) * 12.0f, 8.0f, -static_cast<float>(i / 6) * 25.0f - 10.0f, 1.0f};
    }
  }
  void TearDown() override { view_.reset(); }

  std::array<std::uint8_t, 4> Pixel(int x, int yFromTop) const {
    std::array<std::uint8_t, 4> p{};
    glReadPixels(x, kHeight - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
  }

  TForm1Components c_;
  std::unique_ptr<testing::OffscreenView> view_;
};

TEST_F(SquadronDraw, AllTwentySixDrawTheOneMeshFromOneBuffer) {
  const long meshTriangles = static_cast<long>(c_.Feind->Mesh()->TriangleCount());
  {
    Renderer renderer;
    c_.DummyCube2->Visible = false;
    const RenderStats without = renderer.Render(c_.GLScene1, c_.GLSceneViewer1, kWidth, kHeight);
    c_.DummyCube2->Visible = true;
    const RenderStats with = renderer.Render(c_.GLScene1, c_.GLSceneViewer1, kWidth, kHeight);
    EXPECT_EQ(with.drawCalls - without.drawCalls, 26);
    EXPECT_EQ(with.triangles - without.triangles, 26 * meshTriangles);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // The same drawn piece by piece: one buffer serves the master and every proxy.
  LitDrawer lit;
  MeshDrawer meshes(lit);
  const FrameView frame = MakeFrameView(c_.GLScene1, c_.GLSceneViewer1, kWidth, kHeight);
  RenderStats stats;
  meshes.Draw(*c_.Feind, frame, stats);
  for (int i = 1; i < 26; ++i) meshes.Draw(dynamic_cast<const TGLProxyObject&>(*c_.DummyCube2->ChildAt(i)), frame, stats);
  EXPECT_EQ(stats.drawCalls, 26);
  EXPECT_EQ(meshes.BufferCount(), 1u);

  // A new mesh for the master replaces the old buffer instead of adding one.
  c_.Feind->LoadFromFile(kMeshFile);
  meshes.Draw(*c_.Feind, frame, stats);
  EXPECT_EQ(meshes.BufferCount(), 1u);
}

TEST_F(SquadronDraw, EnemiesOutsideTheViewAreSkipped) {
  Renderer renderer;
  c_.DummyCube2->Visible = false;
  const long base = renderer.Render(c_.GLScene1, c_.GLSceneViewer1, kWidth, kHeight).drawCalls;
  c_.DummyCube2->Visible = true;
  // Every other enemy behind the camera, then the rest beyond the far plane.
  for (int i = 0; i < 26; i += 2) c_.DummyCube2->ChildAt(i)->Position.z = 100.0f;
  EXPECT_EQ(renderer.Render(c_.GLScene1, c_.GLSceneViewer1, kWidth, kHeight).drawCalls - base, 13);
  for (int i = 1; i < 26; i += 2) c_.DummyCube2->ChildAt(i)->Position.z = -700.0f;
  EXPECT_EQ(renderer.Render(c_.GLScene1, c_.GLSceneViewer1, kWidth, kHeight).drawCalls - base, 0);
}

TEST_F(SquadronDraw, AProxyDrawsUnderItsOwnPlacementLitByTheLight) {
  // Only proxy Feind0, large, straight below the camera's line of sight; the master far away.
  for (int i = 0; i < 26; ++i) c_.DummyCube2->ChildAt(i)->Position = {0.0f, 8.0f, 1000.0f, 1.0f};
  TGLBaseSceneObject& p = *c_.DummyCube2->ChildAt(1);
  p.Position = {0.0f, 8.0f, 0.0f, 1.0f};
  p.Scale = {0.15f, 0.15f, 0.15f, 0.0f};
  Renderer renderer;
  renderer.Render(c_.GLScene1, c_.GLSceneViewer1, kWidth, kHeight);
  // The camera looks at (0, 8, 0), the middle of the view: the fighter's back, facing up
  // towards the light, lit well above the ambient level (0.21 of the diffuse grey) and grey.
  const auto middle = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_EQ(middle[0], middle[1]);
  EXPECT_EQ(middle[1], middle[2]);
  EXPECT_GT(middle[0], 100);
  // Moved aside, the middle shows the sky behind it instead.
  p.Position.x = 200.0f;
  renderer.Render(c_.GLScene1, c_.GLSceneViewer1, kWidth, kHeight);
  const auto sky = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_NE(sky, middle);
}

}  // namespace
}  // namespace zarven::scene
