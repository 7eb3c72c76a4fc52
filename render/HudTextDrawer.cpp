/*
 * Draws a HUD text as two triangles per glyph, with positions in view pixels and the font's glyph
 * picture as the texture. PrepareTexture builds that texture once and rebuilds it only when the
 * font's glyph revision changes; it also keeps the texture's size, which Draw uses to turn cell
 * corners in texels into coordinates from 0 to 1. Draw fills one reused float array, streams it
 * into the buffer and issues a single call. It puts back depth writes and blending, but leaves the
 * depth test off until the next 3D object sets its own state.
 */
#include "render/HudTextDrawer.h"

#include "render/gl/TextureFilters.h"

namespace zarven::render {
namespace {

// Positions arrive in view pixels (y downward) and are mapped onto the view, so a text's
// anchor stays on the same pixel whatever the view's size. z = 0 is the middle of the depth
// range; with the depth test off it only matters to the pick query.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aTexCoord;
uniform vec2 uViewSize;
out vec2 vTexCoord;
void main() {
  vTexCoord = aTexCoord;
  gl_Position = vec4(2.0 * aPixel.x / uViewSize.x - 1.0, 1.0 - 2.0 * aPixel.y / uViewSize.y, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vTexCoord;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() { fragColor = texture(uGlyphs, vTexCoord); }
)";

// Each vertex is pixel x and y followed by texture s and t. The stride, and the two-float offset
// of the second attribute, both come from this count.
constexpr int kFloatsPerVertex = 4;

}  // namespace

// The attribute layout is fixed here once. Draw only re-specifies the buffer's contents.
HudTextDrawer::HudTextDrawer() : program_("hud text", kVertex, kFragment) {
  buffer_ = gl::MakeBuffer();
  vao_ = gl::MakeVertexArray();
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the bound buffer as a pointer
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

bool HudTextDrawer::PrepareTexture(const scene::BitmapFont& font) {
  if (!font.HasGlyphs()) return false;
  // texture_ starts empty, so the first call always builds. After that, a matching revision reuses
  // the texture as it is.
  if (texture_ && textureRevision_ == font.Glyphs.Version()) return true;
  const scene::GlyphTextureImage image = scene::MakeGlyphTextureImage(font.Glyphs.Graphic());
  // An empty image returns false before anything is touched, so any earlier texture and its
  // revision stay as they were.
  if (image.rgba.empty()) return false;
  texture_ = gl::MakeTexture();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  // Rows of RGBA8 data are always a multiple of 4 bytes long, so 4-byte unpack alignment reads
  // them correctly.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  const GLint minFilter = gl::MinFilterOf(font.MinFilter);
  // A trilinear minification filter on a texture without mip levels would leave it incomplete, so
  // the levels are generated for that filter.
  if (minFilter == GL_LINEAR_MIPMAP_LINEAR) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, gl::MagFilterOf(font.MagFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  textureRevision_ = font.Glyphs.Version();
  textureSize_ = glm::vec2(static_cast<float>(image.width), static_cast<float>(image.height));
  return true;
}

void HudTextDrawer::Draw(const scene::HudText& text, const scene::FrameView& frame, RenderStats& stats) {
  // A zero width or height would make the vertex shader divide by zero.
  if (text.Font == nullptr || frame.width <= 0 || frame.height <= 0) return;
  const std::vector<scene::GlyphQuad> quads = scene::LayoutHudText(text);
  if (quads.empty() || !PrepareTexture(*text.Font)) return;

  vertices_.clear();
  for (const scene::GlyphQuad& q : quads) {
    // For example, a cell from (16, 0) to (24, 8) in a 128 × 64 picture gives t0 = (0.125, 0) and
    // t1 = (0.1875, 0.125).
    const glm::vec2 t0 = q.cellTopLeft / textureSize_, t1 = q.cellBottomRight / textureSize_;
    const float corners[4][kFloatsPerVertex] = {
        {q.topLeft.x, q.topLeft.y, t0.x, t0.y},
        {q.bottomRight.x, q.topLeft.y, t1.x, t0.y},
        {q.bottomRight.x, q.bottomRight.y, t1.x, t1.y},
        {q.topLeft.x, q.bottomRight.y, t0.x, t1.y},
    };
    // The corners run top-left, top-right, bottom-right, then top-left, bottom-right, bottom-left.
    // That is 6 vertices, or 24 floats, per glyph.
    for (const int corner : {0, 1, 2, 0, 2, 3})
      vertices_.insert(vertices_.end(), corners[corner], corners[corner] + kFloatsPerVertex);
  }

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // a negative scale would mirror the quads
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  // For example, in an 800 × 600 view, pixel (0, 0) maps to clip (−1, 1), pixel (400, 300) to (0,
  // 0), and pixel (800, 600) to (1, −1).
  glUniform2f(program_.Uniform("uViewSize"), static_cast<float>(frame.width), static_cast<float>(frame.height));
  // The sampler reads unit 0, the unit the glyph texture is bound to on the next lines.
  program_.Set("uGlyphs", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glBindVertexArray(vao_.get());
  // The attribute pointers already refer to buffer_. It is bound here so that glBufferData
  // replaces its storage with this draw's vertices.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  const GLsizei count = static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex);
  glDrawArrays(GL_TRIANGLES, 0, count);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Each glyph adds 2 triangles.
  stats.triangles += count / 3;
  stats.drawCalls += 1;
}

}  // namespace zarven::render
