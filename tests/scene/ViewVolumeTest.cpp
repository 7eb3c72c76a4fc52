// Skipping objects outside the camera's view: the six planes of the view volume, and mesh
// bounds carried into the world by an object's frame.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "scene/MeshObject.h"
#include "scene/Projection.h"
#include "scene/ViewVolume.h"

using namespace zarven::scene;

TEST(ViewVolume, SeesSpheresThatReachIntoTheCamerasView) {
  // The game's camera for 1024 x 768: near 0.369, far 500.369, 107 degrees across, looking
  // along -z from (0, 0, 10).
  const Frustum f = PerspectiveFor({.width = 1024, .height = 768}, {.focalLength = 50, .depthOfView = 500});
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
  const ViewVolume volume(f.Matrix() * view);
  struct Case {
    glm::vec3 center;
    float radius;
    bool seen;
  } cases[] = {
      {{0, 0, -100}, 1, true},      // straight ahead
      {{0, 0, 30}, 5, false},       // behind the camera
      {{0, 0, 30}, 25, true},       // behind, but reaching past the eye
      {{0, 0, -489}, 1, true},      // just before the far plane
      {{0, 0, -495}, 1, false},     // beyond it
      {{0, 0, -492}, 3, true},      // straddling it
      {{500, 0, -100}, 5, false},   // far to the right (half-width at 110 units is about 149)
      {{-500, 0, -100}, 5, false},  // far to the left
      {{0, 300, -100}, 5, false},   // far above
      {{160, 0, -100}, 15, true},   // overlapping the right edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(volume.MaySee(c.center, c.radius), c.seen) << c.center.x << ", " << c.center.y << ", " << c.center.z;
}

TEST(MeshGeometry, BoundsEncloseTheMeshAndFollowTheObjectsFrame) {
  zarven::formats::DrawMesh arrays;
  arrays.positions = {{-60, -2, -1}, {60, 2, 1}, {0, 30, 0}, {0, -30, 5}};
  arrays.normals.assign(4, {0, 0, 1});
  arrays.indices = {0, 1, 2, 0, 3, 1};
  const auto mesh = MakeMeshGeometry(arrays);
  EXPECT_EQ(mesh->TriangleCount(), 2u);
  EXPECT_EQ(mesh->boundsMin, glm::vec3(-60, -30, -1));
  EXPECT_EQ(mesh->boundsMax, glm::vec3(60, 30, 5));
  for (const glm::vec3& p : arrays.positions)
    EXPECT_LE(glm::distance(p, mesh->bounds.center), mesh->bounds.radius + 1e-4f);

  // An enemy's frame: scaled by 0.05, the mesh's z turned to world up, placed at (10, 34, -20).
  MeshObject game;
  game.Direction = {0, 1, 0, 0};
  game.Up = {0, 0, 1, 0};
  game.Scale = {0.05f, 0.05f, 0.05f, 0};
  game.Position = {10, 34, -20, 1};
  const BoundingSphere world = TransformedBounds(mesh->bounds, game.AbsoluteMatrix());
  EXPECT_NEAR(world.radius, mesh->bounds.radius * 0.05f, 1e-5f);
  for (const glm::vec3& p : arrays.positions) {
    const glm::vec3 q(game.AbsoluteMatrix() * glm::vec4(p, 1.0f));
    EXPECT_LE(glm::distance(q, world.center), world.radius + 1e-4f);
  }
}
