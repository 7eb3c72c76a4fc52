/*
 * Compiles a vertex and a fragment shader, links them into a program held by a Program owner, and
 * sets uniforms by name. A failed compile or link throws runtime_error with the shader's name and
 * GL's log, after freeing the GL objects made so far.
 */
#include "render/gl/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace zarven::render::gl {
namespace {

GLuint Compile(const char* name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the message is a terminated string even when GL reports no log.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader ") + name + ": " + log.data());
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // Compile has already deleted the failed fragment shader, so only this one is left.
    glDeleteShader(vs);  // the vertex shader compiled, but nothing will use it
    throw;
  }
  program_ = Program(glCreateProgram());
  glAttachShader(program_.get(), vs);
  glAttachShader(program_.get(), fs);
  glLinkProgram(program_.get());
  // Deleting right after the link is allowed: GL keeps attached shaders until their program is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    // The log is cut to 1023 characters, and the zeroed array keeps it terminated. When this
    // throws, program_ is a fully built member, so its owner still deletes the program.
    glGetProgramInfoLog(program_.get(), sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader ") + name + ": " + log);
  }
}

// Each Set looks up the location by name on every call and writes to the program in use, so the
// program must be in use first.
void ShaderProgram::Set(const char* name, const glm::mat4& m) const {
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::Set(const char* name, const glm::mat3& m) const {
  glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::Set(const char* name, const glm::vec4& v) const {
  glUniform4fv(Uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const glm::vec3& v) const {
  glUniform3fv(Uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, float v) const { glUniform1f(Uniform(name), v); }
void ShaderProgram::Set(const char* name, int v) const { glUniform1i(Uniform(name), v); }

}  // namespace zarven::render::gl
