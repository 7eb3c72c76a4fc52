#include "platform/Application.h"

#include <epoxy/gl.h>

#include "platform/Clock.h"
#include "platform/Signals.h"

namespace zarven::platform {

Application::Application(std::string title) : title_(std::move(title)) {
  // An X11 program: the key state comes from the X server, and without a display there is
  // nothing to show (other drivers would render to nowhere).
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click on the view counts
  // SIGTERM, SIGINT and SIGHUP are ours: SDL's handlers would turn only the first two into a
  // quit event, which nobody reads while a dialog or an error box runs its own loop.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchEndSignals();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    throw PlatformError("cannot open the display (" + std::string(SDL_GetError()) + ")");
}

Application::~Application() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

namespace {

// What the display offers instead of OpenGL 3.3 core, from a context of its own choice.
std::string OfferedOpenGL() {
  SDL_GL_ResetAttributes();
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return "no OpenGL at all (" + std::string(SDL_GetError()) + ")";
  std::string offered = "no OpenGL at all";
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    offered = "OpenGL " + std::string(version ? version : "of an unknown version");
    if (renderer != nullptr) offered += " (" + std::string(renderer) + ")";
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return offered;
}

}  // namespace

void Application::CreateMainWindow(std::optional<WindowedSize> windowed) {
  SDL_Rect place{0, 0, 1024, 768};
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (windowed) {
    place = SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                     windowed->width, windowed->height};
  } else {
    SDL_GetDisplayBounds(0, &place);
    flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(title_.c_str(), place.x, place.y, place.w, place.h, flags);
  if (window_ == nullptr) throw PlatformError("cannot open the main window (" + std::string(SDL_GetError()) + ")");
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr || epoxy_gl_version() < 33) {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    throw OpenGLMissing("OpenGL 3.3 (core profile) is needed to draw the game.\nThis system offers " +
                        OfferedOpenGL() + ".");
  }
  SDL_GL_SetSwapInterval(1);  // may be refused; the pacer covers that
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    pacer_ = FramePacer(mode.refresh_rate);
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

void Application::ShowMainWindow() {
  if (shown_ || window_ == nullptr) return;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  shown_ = true;
}

void Application::CloseMainWindow() {
  if (isMain_) {
    terminated_ = true;
  } else if (window_ != nullptr) {
    SDL_HideWindow(window_);  // the program goes on; the loop shows the window anyway
    shown_ = false;
  }
}

void Application::Dispatch(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // the window manager's close request
      CloseMainWindow();
      if (!isMain_) terminated_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_GL_GetDrawableSize(window_, &width_, &height_);
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) CloseMainWindow();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) keys_.NoteFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys_.NoteFocus(false);
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_ESCAPE) keys_.NotePressed();
      break;
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_ESCAPE) keys_.NoteReleased();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (events_ != nullptr) events_->MouseDown(e.button.button, e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (events_ != nullptr) events_->MouseMove(e.motion.x, e.motion.y);
      break;
    default:
      break;
  }
}

void Application::Frame() {
  if (events_ == nullptr) return;
  events_->FrameTick(HighResolutionSeconds());
  if (shown_) {
    events_->Paint(width_, height_);
    SDL_GL_SwapWindow(window_);
  }
  pacer_.EndFrame();
}

void Application::ProcessMessages() {
  if (EndRequested()) terminated_ = true;  // a signal ends the program wherever it is
  SDL_Event e;
  while (!terminated_ && SDL_PollEvent(&e)) Dispatch(e);
  if (terminated_) return;
  if (timer_ != nullptr && timer_->Due(SDL_GetTicks64()) && events_ != nullptr) events_->TimerTick();
  if (terminated_) return;
  Frame();
}

void Application::Run() {
  if (EndRequested()) terminated_ = true;
  if (!terminated_) ShowMainWindow();
  while (!terminated_) ProcessMessages();
}

}  // namespace zarven::platform
