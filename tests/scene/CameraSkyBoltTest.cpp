// The camera's perspective, the sky's band colours and the lightning bolt's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scene/Bolt.h"
#include "scene/Projection.h"
#include "scene/SkyDomeMesh.h"

using namespace zarven::scene;

// The three sizes share one rule: near plane times width stays about 377.95 (1024 × 0.369094, 800
// × 0.472441, 1280 × 0.295276), so a wider view gets a nearer near plane and a wider field of
// view.
TEST(CameraPerspective, NearPlaneAndFieldOfViewFollowTheViewSize) {
  struct Case {
    int w, h;
    double nearPlane, fovAcross, fovUp;
  };
  const Case cases[] = {
      {1024, 768, 0.369094, 107.1, 90.9},
      {800, 600, 0.472441, 93.2, 76.9},
      {1280, 1024, 0.295276, 118.9, 107.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Frustum f = PerspectiveFor({.width = c.w, .height = c.h}, {.focalLength = 50, .depthOfView = 500});
    EXPECT_NEAR(f.nearPlane, c.nearPlane, 5e-7);
    // The far plane lies depthOfView beyond the near plane rather than at depthOfView itself.
    EXPECT_NEAR(f.farPlane, c.nearPlane + 500.0, 1e-6);
    EXPECT_NEAR(f.FovAcrossDegrees(), c.fovAcross, 0.1);
    EXPECT_NEAR(f.FovUpDegrees(), c.fovUp, 0.1);
  }
  // The sky's radius at 1024 pixels across.
  EXPECT_NEAR(0.9 * PerspectiveFor({.width = 1024, .height = 768}, {.focalLength = 50, .depthOfView = 500}).farPlane,
              450.33, 0.01);
}

TEST(SkyDome, BandColoursInterpolateLinearlyInElevation) {
  // The band runs from elevation -5 to 25, fading from white to blue.
  const SkyBand band{-5, 25, {1, 1, 1, 1}, {0, 0, 1, 1}, 12, 1};
  EXPECT_EQ(BandColorAt(band, -5), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(BandColorAt(band, 25), glm::vec4(0, 0, 1, 1));
  // Elevation 10 is halfway through the 30-degree span, so red falls from 1 to 0.5 while blue, 1
  // at both ends, stays 1.
  const glm::vec4 mid = BandColorAt(band, 10);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.b, 1.0f, 1e-6f);
}

TEST(SkyDome, RingsAndPoleFans) {
  const std::vector<SkyBand> bands = {
      {-15, -5, {1, 1, 1, 1}, {1, 1, 1, 1}, 12, 1},
      {25, 90, {0, 0, 1, 1}, {0.137255f, 0.137255f, 0.556863f, 1}, 12, 4},
  };
  // Each quad is two triangles of three vertices: (12 × 2 + 36 × 2 + 12) × 3 = 324 vertices.
  const auto tris = BuildSkyDomeTriangles(bands);
  // band 1: 12 quads; band 2: 3 rings of 12 quads and one fan of 12 at the zenith
  EXPECT_EQ(tris.size(), static_cast<size_t>((12 * 2 + 3 * 12 * 2 + 12) * 3));
  for (const ColoredVertex& v : tris) {
    EXPECT_NEAR(glm::length(v.position), 1.0f, 1e-5f);
    // The clamp keeps a z rounded just past ±1 from making asin return NaN.
    const float elevation = std::asin(std::clamp(v.position.z, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    // The 0.01-degree slack absorbs float error; no vertex may fall in the gap between -5 and 25.
    EXPECT_TRUE((elevation > -15.01f && elevation < -4.99f) || (elevation > 24.99f));
  }
  // The zenith vertex carries the band's stop colour.
  const auto top = std::max_element(tris.begin(), tris.end(),
                                    [](const auto& a, const auto& b) { return a.position.z < b.position.z; });
  EXPECT_NEAR(top->color.b, 0.556863f, 1e-5f);
}

namespace {

// Largest distance of any bolt point from the straight axis.
float ZigzagWidth(const LightningBolt& fx) {
  const glm::vec3 axis = glm::normalize(glm::vec3(fx.Target));
  float widest = 0;
  // Subtracting a point's projection onto the unit axis leaves its sideways offset.
  for (const glm::vec3& p : fx.Points()) widest = std::max(widest, glm::length(p - axis * glm::dot(p, axis)));
  return widest;
}

}  // namespace

TEST(LightningBolt, EndsOnTheAxisAndStopsOneStepShortOfTarget) {
  LightningBolt fx;
  fx.Target = {30, -40, 120, 1};
  fx.Reshape();
  const auto& pts = fx.Points();
  ASSERT_EQ(pts.size(), 64u);
  EXPECT_EQ(pts.front(), glm::vec3(0));
  // Target (30, -40, 120) is 130 long, so the last point lies 130 × 63/64 ≈ 127.97 along it.
  const glm::vec3 last = glm::vec3(fx.Target) * (63.0f / 64.0f);
  EXPECT_NEAR(glm::length(pts.back() - last), 0.0f, 1e-4f);
  // Every point sits at i/64 along the axis; only its sideways offset varies.
  const glm::vec3 axis = glm::normalize(glm::vec3(fx.Target));
  const float length = glm::length(glm::vec3(fx.Target));
  for (size_t i = 0; i < pts.size(); ++i) EXPECT_NEAR(glm::dot(pts[i], axis), length * i / 64.0f, 1e-3f);
}

TEST(LightningBolt, ZigzagIsBoundedWhateverTheLengthAndChangesEveryTick) {
  // Midpoint reach: 5 x (63 + 32 + 16 + 8 + 4 + 2 + 1) / 128 per side direction, plus jitter 1.
  const float bound = std::sqrt(2.0f) * (5.0f * 126.0f / 128.0f + 1.0f);
  // A short and a long bolt share one bound, so the offset does not grow with length.
  for (float length : {10.0f, 1000.0f}) {
    LightningBolt fx;
    fx.Target = {0, 0, length, 1};
    float widest = 0, narrowest = 1e9f;
    for (int i = 0; i < 200; ++i) {
      fx.Reshape();
      widest = std::max(widest, ZigzagWidth(fx));
      narrowest = std::min(narrowest, ZigzagWidth(fx));
    }
    EXPECT_LT(widest, bound) << length;
    EXPECT_GT(narrowest, 0.1f) << length;  // always visibly bent
  }
  LightningBolt fx;
  fx.Target = {0, 10, 0, 1};
  fx.Reshape();
  const auto first = fx.Points();
  fx.Reshape();
  // Two reshapes in a row must not give the same points.
  EXPECT_NE(first, fx.Points());
}
