#pragma once
// Meshes for tests that pick or draw without the data files.
#include <glm/glm.hpp>
#include <iterator>
#include <memory>

#include "scene/MeshObject.h"

namespace zarven::testing {

// A cube of side 2 x `half` around the origin, faces counter-clockwise seen from outside.
inline std::shared_ptr<const scene::MeshGeometry> CubeMesh(float half = 1.0f) {
  formats::DrawMesh m;
  const glm::vec3 c[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  for (const glm::vec3& corner : c) m.positions.push_back(corner * half);
  for (const glm::vec3& corner : c) m.normals.push_back(glm::normalize(corner));
  m.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
               2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
  return scene::MakeMeshGeometry(std::move(m));
}

}  // namespace zarven::testing
