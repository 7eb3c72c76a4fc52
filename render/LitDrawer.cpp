/*
 * Draws indexed triangle meshes lit per vertex and fogged. UploadLitMesh turns separate position
 * and normal arrays into one interleaved vertex buffer plus an index buffer inside a vertex array.
 * Begin sets the frame-wide uniforms: projection, fog, global ambient, and the light in eye space
 * when lighting applies. Draw sets the per-object uniforms: model-view, normal matrix and material
 * colours. Uniforms stay in the program, so Begin's values hold for every Draw that follows it.
 */
#include "render/LitDrawer.h"

#include <string>

#include "render/gl/FogGlsl.h"

namespace zarven::render {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform int uLightingOn;
uniform vec3 uLightEye;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uSceneAmbient;
uniform vec4 uMatAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatEmission;
out vec4 vColor;
out float vEyeDepth;
void main() {
  vec4 eye = uModelView * vec4(aPosition, 1.0);
  if (uLightingOn == 1) {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 l = normalize(uLightEye - eye.xyz);
    float d = max(dot(n, l), 0.0);
    vec3 c = uMatEmission.rgb + uSceneAmbient.rgb * uMatAmbient.rgb + uLightAmbient.rgb * uMatAmbient.rgb +
             d * uLightDiffuse.rgb * uMatDiffuse.rgb;
    vColor = vec4(clamp(c, 0.0, 1.0), uMatDiffuse.a);
  } else {
    vColor = uMatDiffuse;
  }
  vEyeDepth = -eye.z;
  gl_Position = uProjection * eye;
}
)";

// The fog declarations are pasted in ahead of main, and they must define the ApplyFog function
// that main calls. A std::string is needed for the joining, and its c_str is what reaches the
// program.
const std::string kFragment = std::string(R"(#version 330 core
in vec4 vColor;
in float vEyeDepth;
out vec4 fragColor;
)") + gl::kFogUniformsGlsl + R"(
void main() { fragColor = vec4(ApplyFog(vColor.rgb, vEyeDepth), vColor.a); }
)";

// The global ambient light of the lighting model.
constexpr glm::vec4 kSceneAmbient{0.2f, 0.2f, 0.2f, 1.0f};

}  // namespace

LitMesh UploadLitMesh(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                      const std::vector<unsigned>& indices) {
  LitMesh m;
  std::vector<glm::vec3> interleaved;
  interleaved.reserve(positions.size() * 2);
  for (size_t i = 0; i < positions.size(); ++i) {
    interleaved.push_back(positions[i]);
    // Positions without a matching normal get (0, 1, 0), and extra normals are ignored. For
    // example, 4 positions with 2 normals give vertices 2 and 3 the up vector.
    interleaved.push_back(i < normals.size() ? normals[i] : glm::vec3(0, 1, 0));
  }
  m.vao = gl::MakeVertexArray();
  m.vertices = gl::MakeBuffer();
  m.indices = gl::MakeBuffer();
  // The vertex array is bound before the element buffer, so that binding is recorded in it and
  // drawing later needs only the vertex array.
  glBindVertexArray(m.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(glm::vec3)), interleaved.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The stride is two vec3s, 24 bytes, with the normal at byte offset 12.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3),
                        // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the buffer as a pointer
                        reinterpret_cast<const void*>(sizeof(glm::vec3)));
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(indices.size());
  return m;
}

LitDrawer::LitDrawer() : program_("lit", kVertex, kFragment.c_str()) {}

void LitDrawer::Begin(const scene::FrameView& frame) const {
  program_.Use();
  program_.Set("uProjection", frame.projection);
  gl::SetFogUniforms(program_, frame.fogOn, frame.fog);
  program_.Set("uSceneAmbient", kSceneAmbient);
  // Lighting needs both the frame's switch and a light. Otherwise the shader paints the flat
  // diffuse colour.
  const bool lit = frame.lightingOn && frame.light != nullptr;
  program_.Set("uLightingOn", lit ? 1 : 0);
  if (lit) {
    // With w = 1 the light is a point, and the view alone takes it into eye space to match the
    // vertices.
    const glm::vec4 lightEye = frame.view * glm::vec4(frame.light->AbsolutePosition(), 1.0f);
    program_.Set("uLightEye", glm::vec3(lightEye));
    program_.Set("uLightAmbient", frame.light->Ambient);
    program_.Set("uLightDiffuse", frame.light->Diffuse);
  }
}

void LitDrawer::Draw(const LitMesh& mesh, const glm::mat4& model, const scene::MaterialSettings& material,
                     const scene::FrameView& frame, RenderStats& stats) const {
  if (mesh.indexCount == 0) return;
  // Use is called again because another program may have been bound between Begin and this Draw.
  program_.Use();
  const glm::mat4 modelView = frame.view * model;
  program_.Set("uModelView", modelView);
  // The inverse transpose keeps normals at right angles to surfaces under non-uniform scale. For
  // example, a scale of (2, 1, 1) halves the normal's x, and the shader then normalizes it.
  program_.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(modelView))));
  program_.Set("uMatAmbient", material.FrontProperties.Ambient);
  program_.Set("uMatDiffuse", material.FrontProperties.Diffuse);
  program_.Set("uMatEmission", material.FrontProperties.Emission);
  glBindVertexArray(mesh.vao.get());
  // The indices were uploaded as unsigned, which matches GL_UNSIGNED_INT.
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  stats.triangles += mesh.indexCount / 3;
  stats.drawCalls += 1;
}

}  // namespace zarven::render
