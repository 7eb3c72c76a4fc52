/*
 * Builds shared mesh geometry with its bounds, carries a bounding sphere into other axes, and
 * loads a mesh object from a 3DS file.
 */
#include "scene/MeshObject.h"

#include <algorithm>
#include <cmath>

#include "scene/SceneVisitor.h"

namespace zarven::scene {

std::shared_ptr<const MeshGeometry> MakeMeshGeometry(formats::DrawMesh arrays) {
  auto mesh = std::make_shared<MeshGeometry>();
  mesh->arrays = std::move(arrays);
  const auto& p = mesh->arrays.positions;
  if (!p.empty()) {
    mesh->boundsMin = mesh->boundsMax = p.front();
    for (const glm::vec3& v : p) {
      mesh->boundsMin = glm::min(mesh->boundsMin, v);
      mesh->boundsMax = glm::max(mesh->boundsMax, v);
    }
    // The sphere is centred on the box and is not the smallest possible one; its radius reaches
    // the vertex farthest from that centre. With no positions, all bounds stay zero.
    mesh->bounds.center = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
    float radius = 0.0f;
    for (const glm::vec3& v : p) radius = std::max(radius, glm::distance(v, mesh->bounds.center));
    mesh->bounds.radius = radius;
  }
  return mesh;
}

BoundingSphere TransformedBounds(const BoundingSphere& bounds, const glm::mat4& toWorld) {
  // The longest of the three axes bounds how far any point of the sphere can be carried.
  const float stretch = std::max(
      {glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])), glm::length(glm::vec3(toWorld[2]))});
  // Scale (2, 1, 3) on the axes multiplies the radius by 3. The centre is carried as a point,
  // translation included.
  return {glm::vec3(toWorld * glm::vec4(bounds.center, 1.0f)), bounds.radius * stretch};
}

void MeshObject::LoadFromFile(const std::string& fileName) {
  mesh_ = MakeMeshGeometry(formats::BuildDrawMesh(formats::Load3dsFile(fileName)));
}

void MeshObject::Accept(SceneVisitor& visitor) { visitor.Visit(*this); }

}  // namespace zarven::scene
