#pragma once
// A borderless window of a fixed size with an OpenGL 3.3 core context, swapping without
// waiting for the display: the frame the benchmarks time is the same whatever the screen.
#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

namespace zarven::bench {

class BenchWindow {
 public:
  BenchWindow(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    context_ = window_ != nullptr ? SDL_GL_CreateContext(window_) : nullptr;
    if (context_ == nullptr) {
      const std::string error = SDL_GetError();
      if (window_ != nullptr) SDL_DestroyWindow(window_);
      SDL_Quit();
      throw std::runtime_error(error);
    }
    SDL_GL_SetSwapInterval(0);
  }
  ~BenchWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  void Swap() const { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace zarven::bench
