#pragma once
// Lit, untextured triangle meshes in a material's colours under the scene's one light, the way
// fixed-function lighting does it per vertex (global ambient 0.2, light ambient, diffuse).
#include <glm/glm.hpp>
#include <vector>

#include "render/RenderStats.h"
#include "render/gl/ShaderProgram.h"
#include "scene/FrameView.h"
#include "scene/Material.h"

namespace zarven::render {

// A mesh uploaded once and drawn under any number of placements.
struct LitMesh {
  gl::VertexArray vao;
  gl::Buffer vertices;  // interleaved position, normal
  gl::Buffer indices;
  GLsizei indexCount = 0;
};

LitMesh UploadLitMesh(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                      const std::vector<unsigned>& indices);

class LitDrawer {
 public:
  LitDrawer();
  // Call once per frame before drawing meshes.
  void Begin(const scene::FrameView& frame) const;
  void Draw(const LitMesh& mesh, const glm::mat4& model, const scene::MaterialSettings& material,
            const scene::FrameView& frame, RenderStats& stats) const;

 private:
  gl::ShaderProgram program_;
};

}  // namespace zarven::render
