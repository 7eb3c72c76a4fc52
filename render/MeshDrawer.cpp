#include "render/MeshDrawer.h"

#include <algorithm>

#include "scene/ViewVolume.h"

namespace zarven::render {

void MeshDrawer::Draw(const scene::MeshObject& mesh, const scene::FrameView& frame, RenderStats& stats) {
  DrawMesh(mesh, mesh.AbsoluteMatrix(), frame, stats);
}

void MeshDrawer::Draw(const scene::ProxyObject& proxy, const scene::FrameView& frame, RenderStats& stats) {
  // The master's own placement does not apply: the proxy's frame replaces it.
  if (const auto* master = dynamic_cast<const scene::MeshObject*>(proxy.MasterObject))
    DrawMesh(*master, proxy.AbsoluteMatrix(), frame, stats);
}

void MeshDrawer::DrawMesh(const scene::MeshObject& master, const glm::mat4& toWorld, const scene::FrameView& frame,
                          RenderStats& stats) {
  const std::shared_ptr<const scene::MeshGeometry>& mesh = master.Mesh();
  if (!mesh || mesh->arrays.indices.empty()) return;
  const scene::BoundingSphere bounds = scene::TransformedBounds(mesh->bounds, toWorld);
  if (!scene::ViewVolume(frame.projection * frame.view).MaySee(bounds.center, bounds.radius)) return;
  const LitMesh& gpu = BufferFor(mesh);
  lit_.Begin(frame);
  lit_.Draw(gpu, toWorld, master.Material, frame, stats);
}

const LitMesh& MeshDrawer::BufferFor(const std::shared_ptr<const scene::MeshGeometry>& mesh) {
  for (const Uploaded& u : buffers_)
    if (u.mesh == mesh) return u.gpu;
  // A mesh replaced by a new one is held by nobody but us any more: free its buffer.
  std::erase_if(buffers_, [](const Uploaded& u) { return u.mesh.use_count() == 1; });
  const formats::DrawMesh& a = mesh->arrays;
  buffers_.push_back({mesh, UploadLitMesh(a.positions, a.normals, a.indices)});
  return buffers_.back().gpu;
}

}  // namespace zarven::render
