/*
 * Supplies the deleters and factories for the GlName owners: each Make function asks GL for one
 * fresh name and wraps it in an owner that deletes it when destroyed.
 */
#include "render/gl/GlObjects.h"

namespace zarven::render::gl {

void DeleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void DeleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void DeleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void DeleteProgram(GLuint name) { glDeleteProgram(name); }

Buffer MakeBuffer() {
  GLuint n = 0;
  glGenBuffers(1, &n);
  return Buffer(n);
}
VertexArray MakeVertexArray() {
  GLuint n = 0;
  glGenVertexArrays(1, &n);
  return VertexArray(n);
}
Texture MakeTexture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  return Texture(n);
}

}  // namespace zarven::render::gl
