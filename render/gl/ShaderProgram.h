/*
 * Wraps one linked GL program held in program_: construct it from vertex and fragment sources,
 * call Use to make it current, then set its uniforms by name through the Set overloads.
 */
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "render/gl/GlObjects.h"

namespace zarven::render::gl {

// A linked vertex + fragment program; throws std::runtime_error with the compiler's log.
class ShaderProgram {
 public:
  ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
  void Use() const { glUseProgram(program_.get()); }
  // Asks GL on every call; a name the program does not use gives -1.
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_.get(), name); }
  void Set(const char* name, const glm::mat4& m) const;
  void Set(const char* name, const glm::mat3& m) const;
  void Set(const char* name, const glm::vec4& v) const;
  void Set(const char* name, const glm::vec3& v) const;
  void Set(const char* name, float v) const;
  void Set(const char* name, int v) const;

 private:
  Program program_;
};

}  // namespace zarven::render::gl
