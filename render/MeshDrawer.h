#pragma once
// Draws mesh objects and their proxies. Each mesh is uploaded to the GPU once and drawn from
// that one buffer under every placement that shows it: the master's own and each proxy's.
// Objects whose bounds lie wholly outside the camera's view are skipped.
#include <memory>
#include <vector>

#include "render/LitDrawer.h"
#include "render/RenderStats.h"
#include "scene/MeshObject.h"
#include "scene/SceneObjects.h"

namespace zarven::render {

class MeshDrawer {
 public:
  explicit MeshDrawer(const LitDrawer& lit) : lit_(lit) {}

  // The object's mesh under its own placement, in its own material.
  void Draw(const scene::MeshObject& mesh, const scene::FrameView& frame, RenderStats& stats);
  // The master's mesh, in the master's material, under the proxy's placement. Only a mesh
  // object can be a master here; a proxy of anything else draws nothing.
  void Draw(const scene::ProxyObject& proxy, const scene::FrameView& frame, RenderStats& stats);

  // Meshes currently held on the GPU.
  std::size_t BufferCount() const { return buffers_.size(); }

 private:
  void DrawMesh(const scene::MeshObject& master, const glm::mat4& toWorld, const scene::FrameView& frame,
                RenderStats& stats);
  const LitMesh& BufferFor(const std::shared_ptr<const scene::MeshGeometry>& mesh);

  struct Uploaded {
    std::shared_ptr<const scene::MeshGeometry> mesh;  // held, so its address is never reused
    LitMesh gpu;
  };
  const LitDrawer& lit_;
  std::vector<Uploaded> buffers_;
};

}  // namespace zarven::render
