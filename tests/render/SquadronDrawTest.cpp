// The squadron on rendered frames: the master and all 25 proxies draw the one mesh from one
// GPU buffer, each under its own placement, lit; enemies outside the view cost nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <memory>
#include <string>

#include "game/Random.h"
#include "game/Squadron.h"
#include "render/MeshDrawer.h"
#include "render/Renderer.h"
#include "tests/render/OffscreenView.h"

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
    game::SetUpEnemyMaster(*c_.enemyMaster, kMeshFile);
    game::AddEnemyProxies(*c_.squadron, *c_.enemyMaster);
    c_.terrain->Visible = false;  // only the sky and the squadron
    // All 26 in a block ahead of the camera, which looks from (0, 23, 25) at (0, 8, 0).
    for (int i = 0; i < 26; ++i) {
      SceneObject& e = *c_.squadron->ChildAt(i);
      e.Position = {static_cast<float>(i % 6 - 2.5) * 12.0f, 8.0f, -static_cast<float>(i / 6) * 25.0f - 10.0f, 1.0f};
    }
  }
  void TearDown() override { view_.reset(); }

  // The grey the lighting gives proxy `p` under pixel (x, y), or -1 where no face of it lies
  // there or the pixel is within a hair of a face's edge. The ray through the pixel's centre
  // meets the nearest face turned towards the camera; each of its corners is lit with the
  // scene's ambient 0.2 and the light's 0.85 on the material's ambient 0.2, plus the light's
  // diffuse 1 on the material's 0.8 by the cosine between the corner's normal and the way to
  // the light, and the point met blends the three corners.
  double ExpectedGrey(const SceneObject& p, int x, int yFromTop) const {
    const FrameView f = MakeFrameView(c_.graph, c_.view, kWidth, kHeight);
    const glm::vec4 viewport(0, 0, kWidth, kHeight);
    const glm::vec3 pixel(static_cast<float>(x) + 0.5f, static_cast<float>(kHeight - 1 - yFromTop) + 0.5f, 0.0f);
    const glm::vec3 o = glm::unProject(pixel, f.view, f.projection, viewport);
    const glm::vec3 d = glm::normalize(glm::unProject(pixel + glm::vec3(0, 0, 1), f.view, f.projection, viewport) - o);
    const formats::DrawMesh& mesh = c_.enemyMaster->Mesh()->arrays;
    const glm::mat4 toWorld = p.AbsoluteMatrix();
    const glm::mat3 normalToWorld = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    const glm::vec3 light = c_.light->AbsolutePosition();
    float nearest = std::numeric_limits<float>::max();
    double grey = -1;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      glm::vec3 corner[3], normal[3];
      for (int k = 0; k < 3; ++k) {
        corner[k] = glm::vec3(toWorld * glm::vec4(mesh.positions[mesh.indices[i + k]], 1.0f));
        normal[k] = glm::normalize(normalToWorld * mesh.normals[mesh.indices[i + k]]);
      }
      const glm::vec3 e1 = corner[1] - corner[0], e2 = corner[2] - corner[0], s = o - corner[0];
      const glm::vec3 pv = glm::cross(d, e2), q = glm::cross(s, e1);
      const float det = glm::dot(e1, pv);
      if (det <= 0.0f) continue;  // turned away: culled
      const float u = glm::dot(s, pv) / det, v = glm::dot(d, q) / det, t = glm::dot(e2, q) / det;
      if (u < 0.0f || v < 0.0f || u + v > 1.0f || t <= 0.0f || t >= nearest) continue;
      nearest = t;
      const float weight[3] = {1.0f - u - v, u, v};
      if (std::min({weight[0], weight[1], weight[2]}) < 0.02f) {
        grey = -1;
        continue;
      }
      grey = 0;
      for (int k = 0; k < 3; ++k) {
        const double cosine = std::max(0.0f, glm::dot(normal[k], glm::normalize(light - corner[k])));
        grey += weight[k] * std::min(1.0, 0.2 * 0.2 + 0.85 * 0.2 + 0.8 * cosine) * 255.0;
      }
    }
    return grey;
  }

  GameScene c_;
  std::unique_ptr<testing::OffscreenView> view_;
};

TEST_F(SquadronDraw, AllTwentySixDrawTheOneMeshFromOneBuffer) {
  const long meshTriangles = static_cast<long>(c_.enemyMaster->Mesh()->TriangleCount());
  {
    render::Renderer renderer;
    c_.squadron->Visible = false;
    const render::RenderStats without = renderer.Render(c_.graph, c_.view, kWidth, kHeight);
    c_.squadron->Visible = true;
    const render::RenderStats with = renderer.Render(c_.graph, c_.view, kWidth, kHeight);
    EXPECT_EQ(with.drawCalls - without.drawCalls, 26);
    EXPECT_EQ(with.triangles - without.triangles, 26 * meshTriangles);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // The same drawn piece by piece: one buffer serves the master and every proxy.
  render::LitDrawer lit;
  render::MeshDrawer meshes(lit);
  const FrameView frame = MakeFrameView(c_.graph, c_.view, kWidth, kHeight);
  render::RenderStats stats;
  meshes.Draw(*c_.enemyMaster, frame, stats);
  for (int i = 1; i < 26; ++i) meshes.Draw(dynamic_cast<const ProxyObject&>(*c_.squadron->ChildAt(i)), frame, stats);
  EXPECT_EQ(stats.drawCalls, 26);
  EXPECT_EQ(meshes.BufferCount(), 1u);

  // A new mesh for the master replaces the old buffer instead of adding one.
  c_.enemyMaster->LoadFromFile(kMeshFile);
  meshes.Draw(*c_.enemyMaster, frame, stats);
  EXPECT_EQ(meshes.BufferCount(), 1u);
}

TEST_F(SquadronDraw, EnemiesOutsideTheViewAreSkipped) {
  render::Renderer renderer;
  c_.squadron->Visible = false;
  const long base = renderer.Render(c_.graph, c_.view, kWidth, kHeight).drawCalls;
  c_.squadron->Visible = true;
  // Every other enemy behind the camera, then the rest beyond the far plane.
  for (int i = 0; i < 26; i += 2) c_.squadron->ChildAt(i)->Position.z = 100.0f;
  EXPECT_EQ(renderer.Render(c_.graph, c_.view, kWidth, kHeight).drawCalls - base, 13);
  for (int i = 1; i < 26; i += 2) c_.squadron->ChildAt(i)->Position.z = -700.0f;
  EXPECT_EQ(renderer.Render(c_.graph, c_.view, kWidth, kHeight).drawCalls - base, 0);
}

TEST_F(SquadronDraw, AProxyDrawsUnderItsOwnPlacementLitByTheLight) {
  // Only proxy Feind0, large, straight below the camera's line of sight; the master far away.
  for (int i = 0; i < 26; ++i) c_.squadron->ChildAt(i)->Position = {0.0f, 8.0f, 1000.0f, 1.0f};
  SceneObject& p = *c_.squadron->ChildAt(1);
  p.Position = {0.0f, 8.0f, 0.0f, 1.0f};
  p.Scale = {0.15f, 0.15f, 0.15f, 0.0f};
  render::Renderer renderer;
  renderer.Render(c_.graph, c_.view, kWidth, kHeight);
  // The camera looks at (0, 8, 0), the middle of the view. Around it, every pixel that shows a
  // face of the fighter shows the grey that face's lighting gives it there: from the ambient
  // level on the faces turned away from the light to white on those facing it.
  const std::vector<testing::OffscreenView::Rgb> colour = view_->ReadColour();
  int compared = 0, mismatched = 0;
  double darkest = 255, brightest = 0;
  std::string firstMismatches;
  for (int y = kHeight / 2 - 120; y < kHeight / 2 + 120; y += 4)
    for (int x = kWidth / 2 - 96; x < kWidth / 2 + 96; x += 4) {
      const double grey = ExpectedGrey(p, x, y);
      if (grey < 0) continue;
      ++compared;
      darkest = std::min(darkest, grey);
      brightest = std::max(brightest, grey);
      const auto& c = colour[static_cast<std::size_t>(y * kWidth + x)];
      if (std::abs(c[0] - grey) > 3 || c[0] != c[1] || c[1] != c[2]) {
        if (++mismatched <= 5)
          firstMismatches += " (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(c[0]) + " " +
                             std::to_string(c[1]) + " " + std::to_string(c[2]) + " for " + std::to_string(grey) + ";";
      }
    }
  EXPECT_GT(compared, 200);
  EXPECT_EQ(mismatched, 0) << "of " << compared << ":" << firstMismatches;
  EXPECT_LT(darkest, 80);  // the shading spans light and shadow
  EXPECT_GT(brightest, 230);
}

}  // namespace
}  // namespace zarven::scene
