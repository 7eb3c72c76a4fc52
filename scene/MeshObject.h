#pragma once
// The mesh object: a triangle mesh read from a 3DS file, drawn under the object's own frame
// in the object's own material. The mesh is immutable once read and shared, so that proxies
// can draw it (and the renderer upload it) without copies.
#include <memory>
#include <string>

#include "formats/Mesh3ds.h"
#include "scene/Material.h"
#include "scene/SceneObject.h"

namespace zarven::scene {

// A bounding sphere.
struct BoundingSphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
};

// A mesh ready for drawing and picking: one position and normal per vertex, three indices per
// triangle in file order, and its bounds, all in the mesh's own axes.
struct MeshGeometry {
  formats::DrawMesh arrays;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
  BoundingSphere bounds;
  std::size_t TriangleCount() const { return arrays.indices.size() / 3; }
};

std::shared_ptr<const MeshGeometry> MakeMeshGeometry(formats::DrawMesh arrays);

// The bounds of a mesh carried into the axes that `toWorld` maps to (scale included).
BoundingSphere TransformedBounds(const BoundingSphere& bounds, const glm::mat4& toWorld);

class MeshObject : public DrawnObject {
 public:
  MaterialSettings Material;

  // Replaces the mesh by every triangle mesh of the 3DS file, coordinates as stored. A missing,
  // unreadable or malformed file throws an error naming it, and the mesh stays as it was.
  void LoadFromFile(const std::string& fileName);
  // Takes a mesh made in memory.
  void SetMesh(std::shared_ptr<const MeshGeometry> mesh) { mesh_ = std::move(mesh); }
  // The mesh; null until one is loaded.
  const std::shared_ptr<const MeshGeometry>& Mesh() const { return mesh_; }

  void Accept(SceneVisitor& visitor) override;

 private:
  std::shared_ptr<const MeshGeometry> mesh_;
};

}  // namespace zarven::scene
