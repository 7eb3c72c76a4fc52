/*
 * Renders a frame by walking the scene graph with a visitor that hands each visible object to the
 * drawer for its kind. Before each mesh, proxy, terrain or sphere, the visitor sets the depth and
 * culling state for 3D drawing. Spheres all share one unit-sphere mesh, rebuilt only when the
 * slice or stack count differs from the last one built. It is scaled by the radius and followed by
 * the sphere's lightning bolt, if it has one.
 */
#include "render/Renderer.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "scene/Projection.h"
#include "scene/SceneVisitor.h"

namespace zarven::render {
void BuildUnitSphere(const scene::Sphere& sphere, std::vector<glm::vec3>& positions, std::vector<unsigned>& indices) {
  const int slices = sphere.Slices, stacks = sphere.Stacks;
  positions.clear();
  indices.clear();
  for (int j = 0; j <= stacks; ++j) {
    // Latitude runs from −π/2 at j = 0 to π/2 at j = stacks. The seam column i = slices repeats i
    // = 0, giving (slices + 1) × (stacks + 1) points. For example, 4 slices and 2 stacks give 15
    // points, 16 triangles and 48 indices.
    const double lat = std::numbers::pi * (static_cast<double>(j) / stacks - 0.5);
    for (int i = 0; i <= slices; ++i) {
      const double lon = 2.0 * std::numbers::pi * i / slices;
      positions.emplace_back(static_cast<float>(std::cos(lat) * std::sin(lon)), static_cast<float>(std::sin(lat)),
                             static_cast<float>(std::cos(lat) * std::cos(lon)));
    }
  }
  const unsigned row = static_cast<unsigned>(slices + 1);
  for (unsigned j = 0; j < static_cast<unsigned>(stacks); ++j) {
    for (unsigned i = 0; i < static_cast<unsigned>(slices); ++i) {
      // a and b lie on ring j, while c and d lie directly above them on ring j + 1.
      const unsigned a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      indices.insert(indices.end(), {a, b, d, a, d, c});  // counter-clockwise seen from outside
    }
  }
}

// Walks the scene graph in order and draws each visible object before its children.
class DrawVisitor final : public scene::SceneVisitor {
 public:
  DrawVisitor(Renderer& r, const scene::FrameView& f, RenderStats& s) : r_(r), f_(f), s_(s) {}

  void Walk(scene::SceneObject& node) {
    for (int i = 0; i < node.ChildCount(); ++i) {
      scene::SceneObject& child = *node.ChildAt(i);
      // Skipping here also skips the recursive Walk, so a hidden object's whole subtree stays
      // undrawn.
      if (!child.Visible) continue;  // nor its effects, nor its children
      child.Accept(*this);
      Walk(child);
    }
  }

  void Visit(scene::SkyDome& dome) override { r_.sky_.Draw(dome, f_, s_); }

  void Visit(scene::MeshObject& mesh) override {
    Set3DState();
    r_.meshes_.Draw(mesh, f_, s_);
  }

  void Visit(scene::ProxyObject& proxy) override {
    Set3DState();
    r_.meshes_.Draw(proxy, f_, s_);
  }

  void Visit(scene::HudText& text) override { r_.hud_.Draw(text, f_, s_); }

  void Visit(scene::Terrain& terrain) override {
    Set3DState();
    r_.terrain_.Draw(terrain, f_, r_.tuning_, s_);
  }

  void Visit(scene::Sphere& sphere) override {
    // The counts start at 0, so the first sphere always builds the mesh. Spheres whose counts
    // alternate rebuild it each time.
    if (r_.sphereSlices_ != sphere.Slices || r_.sphereStacks_ != sphere.Stacks) {
      std::vector<glm::vec3> positions;
      std::vector<unsigned> indices;
      BuildUnitSphere(sphere, positions, indices);
      // On a unit sphere every point is also its own outward normal.
      r_.unitSphere_ = UploadLitMesh(positions, positions, indices);
      r_.sphereSlices_ = sphere.Slices;
      r_.sphereStacks_ = sphere.Stacks;
    }
    const glm::mat4 toWorld = sphere.AbsoluteMatrix();
    Set3DState();
    r_.lit_.Begin(f_);
    // The radius is a uniform scale applied in the sphere's own space, before its placement.
    r_.lit_.Draw(r_.unitSphere_, toWorld * glm::scale(glm::mat4(1.0f), glm::vec3(sphere.Radius)), sphere.Material, f_,
                 s_);
    if (sphere.bolt != nullptr) r_.bolt_.Draw(*sphere.bolt, toWorld, f_, s_);
  }

 private:
  void Set3DState() const {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (f_.faceCulling) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CCW);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }

  Renderer& r_;
  const scene::FrameView& f_;
  RenderStats& s_;
};

Renderer::Renderer() : sky_(colored_), bolt_(colored_) {}

RenderStats Renderer::Render(scene::SceneGraph& scene, const scene::ViewSettings& viewer, int width, int height) {
  RenderStats stats;
  const scene::FrameView frame = MakeFrameView(scene, viewer, width, height);
  glViewport(0, 0, width, height);
  const glm::vec4 bg = viewer.BackgroundColor;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  // glClear leaves the depth buffer untouched while depth writes are off, so they are switched on
  // before clearing.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawVisitor visitor(*this, frame, stats);
  // The root object itself is never visited; drawing starts with its children.
  visitor.Walk(scene.Objects);
  return stats;
}

}  // namespace zarven::render
