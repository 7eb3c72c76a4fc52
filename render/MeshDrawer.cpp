#include "render/MeshDrawer.h"

#include <algorithm>

#include "scene/ViewVolume.h"

namespace zarven::scene {

void MeshDrawer::Draw(const TFreeForm& form, const FrameView& frame, RenderStats& stats) {
  DrawMesh(form, form.AbsoluteMatrix(), frame, stats);
}

void MeshDrawer::Draw(const TGLProxyObject& proxy, const FrameView& frame, RenderStats& stats) {
  // The master's own placement does not apply: the proxy's frame replaces it.
  if (const auto* master = dynamic_cast<const TFreeForm*>(proxy.MasterObject))
    DrawMesh(*master, proxy.AbsoluteMatrix(), frame, stats);
}

void MeshDrawer::DrawMesh(const TFreeForm& master, const glm::mat4& toWorld, const FrameView& frame,
                          RenderStats& stats) {
  const std::shared_ptr<const FreeFormMesh>& mesh = master.Mesh();
  if (!mesh || mesh->arrays.indices.empty()) return;
  const BoundingSphere bounds = TransformedBounds(mesh->bounds, toWorld);
  if (!ViewVolume(frame.projection * frame.view).MaySee(bounds.center, bounds.radius)) return;
  const LitMesh& gpu = BufferFor(mesh);
  lit_.Begin(frame);
  lit_.Draw(gpu, toWorld, master.Material, frame, stats);
}

const LitMesh& MeshDrawer::BufferFor(const std::shared_ptr<const FreeFormMesh>& mesh) {
  for (const Uploaded& u : buffers_)
    if (u.mesh == mesh) return u.gpu;
  // A mesh replaced by a new one is held by nobody but us any more: free its buffer.
  std::erase_if(buffers_, [](const Uploaded& u) { return u.mesh.use_count() == 1; });
  const platform::DrawMesh& a = mesh->arrays;
  buffers_.push_back({mesh, UploadLitMesh(a.positions, a.normals, a.indices)});
  return buffers_.back().gpu;
}

}  // namespace zarven::scene
