// A program whose shader fails to compile says why and leaves no shader behind.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "render/gl/ShaderProgram.h"
#include "tests/render/OffscreenView.h"

namespace zarven::render::gl {
namespace {

const char* const kVertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
const char* const kFragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
const char* const kBroken = "#version 330 core\nvoid main() { this is not GLSL }\n";

TEST(ShaderProgram, AFailedCompileNamesTheProgramAndLeavesNoShader) {
  const testing::OffscreenView view(8, 8);
  struct Case {
    const char* vertex;
    const char* fragment;
  };
  // The compiler's own complaints about the broken sources are expected here,
  // not faults.
  glDisable(GL_DEBUG_OUTPUT);
  for (const Case& c : {Case{kBroken, kFragment}, Case{kVertex, kBroken}}) {
    // Shader names are handed out in turn: the ones the failed program made
    // follow this one.
    const GLuint before = glCreateShader(GL_VERTEX_SHADER);
    try {
      render::gl::ShaderProgram program("probe", c.vertex, c.fragment);
      ADD_FAILURE() << "a broken shader compiled";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("shader probe:"), std::string::npos) << e.what();
    }
    for (GLuint name = before + 1; name <= before + 2; ++name) EXPECT_FALSE(glIsShader(name)) << name;
    glDeleteShader(before);
  }
  if (platform::GlDebugRequested()) glEnable(GL_DEBUG_OUTPUT);
  // A good pair still links.
  EXPECT_NO_THROW(render::gl::ShaderProgram("good", kVertex, kFragment));
}

}  // namespace
}  // namespace zarven::render::gl
