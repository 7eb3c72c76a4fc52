/*
 * Wraps a GL name in a move-only owner whose deleter is a template argument, so each kind of
 * object is its own type. Zero means empty, and Reset and the destructor skip the deleter for it.
 */
#pragma once
// RAII owners of OpenGL names. Each must be created and destroyed with its context current.
#include <epoxy/gl.h>

#include <utility>

namespace zarven::render::gl {

template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint name) : name_(name) {}
  ~GlName() { Reset(); }
  // The source is left at 0, so a name is only ever deleted by one owner.
  GlName(GlName&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
  GlName& operator=(GlName&& o) noexcept {
    // Without this check, a self-move would delete the name and then take back 0.
    if (this != &o) {
      Reset();
      name_ = std::exchange(o.name_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void Reset() {
    if (name_ != 0) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteProgram(GLuint name);

using Buffer = GlName<DeleteBuffer>;
using VertexArray = GlName<DeleteVertexArray>;
using Texture = GlName<DeleteTexture>;
using Program = GlName<DeleteProgram>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();

}  // namespace zarven::render::gl
