/*
 * The constructor sets everything up in order (SDL video, context attributes, window, context,
 * then two renderbuffers joined in one framebuffer) and leaves that framebuffer bound, so later
 * drawing in this context lands in it and not in the window. Both readers take their pixels from
 * whichever framebuffer is bound at the time. Any failing step throws with SDL's message.
 */
#pragma once
// A hidden window's OpenGL 3.3 core context drawing into an offscreen colour and depth buffer
// of a fixed size, read back with the top row first. For GL tests and benchmarks. With
// ZARVEN_GL_DEBUG set (the GL tests set it) the context is a debug context that reports every
// GL error and undefined behaviour on stderr, and the test fails on that line.
#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/GlDebug.h"

namespace zarven::testing {

class OffscreenView {
 public:
  using Rgb = std::array<std::uint8_t, 3>;

  OffscreenView(int width, int height) : width_(width), height_(height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    // These attributes are read when the window and context are created, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const bool debug = platform::GlDebugRequested();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    // The window stays 64 x 64 whatever the view's size, because nothing is drawn to it; it only
    // carries the context.
    window_ = SDL_CreateWindow("offscreen", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) throw std::runtime_error(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
    // Reporting starts as soon as the context exists, so the buffer setup below is checked too.
    if (debug) platform::ReportGlDebugMessages("GL test");
    glGenRenderbuffers(2, buffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    // Colour is kept as RGBA8; ReadColour reads RGBA and drops the alpha.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("offscreen framebuffer incomplete");
  }
  // The GL objects are deleted while their context still exists, and the context before its
  // window.
  ~OffscreenView() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(2, buffers_);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  std::vector<Rgb> ReadColour() const {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    // Rows come back tightly packed, matching the index arithmetic below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<Rgb> out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        // GL returns the bottom row first, so output row y takes stored row height - 1 - y: with a
        // height of 64, row 0 reads stored row 63.
        const std::uint8_t* p = &raw[(static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) *
                                     4];
        out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = {p[0], p[1],
                                                                                                             p[2]};
      }
    return out;
  }

  // Window depth from 0 (near plane) to 1 (far plane, or nothing drawn).
  std::vector<float> ReadDepth() const {
    std::vector<float> raw(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    // Depth arrives as floats in the same bottom-up order and is flipped the same way.
    glReadPixels(0, 0, width_, height_, GL_DEPTH_COMPONENT, GL_FLOAT, raw.data());
    std::vector<float> out(raw.size());
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
            raw[static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)];
    return out;
  }

 private:
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  // Index 0 is the colour buffer and index 1 the depth buffer.
  GLuint buffers_[2] = {};
  GLuint framebuffer_ = 0;
};

}  // namespace zarven::testing
