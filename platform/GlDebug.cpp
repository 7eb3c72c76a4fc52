#include "platform/GlDebug.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zarven::platform {
namespace {

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): GL calls it with the fixed GLDEBUGPROC signature
void GLAPIENTRY Report(GLenum /*source*/, GLenum type, GLuint id, GLenum /*severity*/, GLsizei length,
                       const GLchar* message, const void* program) {
  const char* kind = type == GL_DEBUG_TYPE_ERROR ? "error" : "undefined behaviour";
  const int shown = length >= 0 ? static_cast<int>(length) : static_cast<int>(std::strlen(message));
  std::fprintf(stderr, "%s: %s (%s, id %u): %.*s\n", static_cast<const char*>(program), kGlDebugLine, kind, id, shown,
               message);
}

}  // namespace

bool GlDebugRequested() {
  const char* value = std::getenv("ZARVEN_GL_DEBUG");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool ReportGlDebugMessages(const char* program) {
  GLint flags = 0;
  glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
  if ((epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) ||
      (flags & GL_CONTEXT_FLAG_DEBUG_BIT) == 0) {
    std::fprintf(stderr, "%s: %s: this OpenGL has no debug output, nothing is checked\n", program, kGlDebugLine);
    // The line itself fails the check: a check that cannot run must not pass as clean.
    return false;
  }
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);  // reported inside the call that caused it
  glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
  glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
  glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
  glDebugMessageCallback(Report, program);
  return true;
}

}  // namespace zarven::platform
