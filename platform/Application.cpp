#include "platform/Application.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <epoxy/gl.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/GlDebug.h"
#include "platform/Signals.h"

namespace zarven::platform {
namespace {

// The display under the pointer, else the first.
int PointerDisplay() {
  std::vector<Rect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r{0, 0, 0, 0};
    SDL_GetDisplayBounds(i, &r);
    displays.push_back(Rect{r.x, r.y, r.x + r.w, r.y + r.h});
  }
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return DisplayUnder(x, y, displays);
}

// While the window and its context are made, an X error (a graphics driver refusing the
// context, say) is noted here instead of ending the program in Xlib's default handler.
// The first X error seen while a trap is set.
struct XErrorSeen {
  ::Display* display = nullptr;
  int error = 0, request = 0, minor = 0;
};
XErrorSeen firstXError;

class XErrorTrap {
 public:
  XErrorTrap() : previous_(XSetErrorHandler(Note)) { firstXError = XErrorSeen{}; }
  ~XErrorTrap() { XSetErrorHandler(previous_); }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Lets the errors of the requests sent so far on `window`'s connection arrive; returns the
  // first error seen, in words, or an empty text.
  static std::string FirstError(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
      XSync(info.info.x11.display, False);
    const XErrorSeen& first = firstXError;
    if (first.display == nullptr) return "";
    // Named here, not in the handler, which must send the server nothing.
    char text[256] = {};
    XGetErrorText(first.display, first.error, text, sizeof text);
    std::string request = "request " + std::to_string(first.request) + "." + std::to_string(first.minor);
    int count = 0;
    if (char** names = XListExtensions(first.display, &count)) {
      for (int i = 0; i < count; ++i) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(first.display, names[i], &opcode, &event, &error) && opcode == first.request)
          request = std::string(names[i]) + " request " + std::to_string(first.minor);
      }
      XFreeExtensionList(names);
    }
    return "X error \"" + std::string(text) + "\" in " + request;
  }

 private:
  static int Note(::Display* display, XErrorEvent* e) {
    if (firstXError.display == nullptr)
      firstXError = XErrorSeen{display, e->error_code, e->request_code, e->minor_code};
    return 0;
  }

  XErrorHandler previous_;
};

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

Application::Application(std::string title) : title_(std::move(title)) {
  // An X11 program by default: the dialogs are X windows, and without a display there is
  // nothing to show (other drivers would render to nowhere). SDL_VIDEODRIVER in the
  // environment (wayland, say) takes precedence over this hint.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click on the view counts
  // The full screen stays when a dialog or another program takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SIGTERM, SIGINT and SIGHUP are ours: SDL's handlers would turn only the first two into a
  // quit event, which nobody reads while a dialog or an error box runs its own loop.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchEndSignals();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    throw PlatformError("cannot open the display (" + std::string(SDL_GetError()) + ")");
  display_ = PointerDisplay();
}

Application::~Application() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Application::CreateMainWindow(std::optional<WindowedSize> windowed) {
  SDL_Rect place{0, 0, 1024, 768};
  SDL_GetDisplayBounds(display_, &place);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (windowed) {
    place = SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display_)),
                     static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display_)), windowed->width, windowed->height};
  } else {
    // The desktop's own full screen, asked of the window manager or compositor, on the
    // display the window is placed on.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
    fullScreen_ = true;
  }
  const bool debug = GlDebugRequested();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  std::string xError;
  {
    const XErrorTrap trap;
    window_ = SDL_CreateWindow(title_.c_str(), place.x, place.y, place.w, place.h, flags);
    if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
    xError = XErrorTrap::FirstError(window_);
  }
  if (window_ == nullptr && xError.empty())
    throw PlatformError("cannot open the main window (" + std::string(SDL_GetError()) + ")");
  if (!xError.empty()) {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    throw OpenGLMissing("The graphics driver failed while the game's window was made.\n" + xError + ".");
  }
  if (context_ == nullptr || epoxy_gl_version() < 33) {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    std::string offered;
    {
      const XErrorTrap trap;
      offered = OfferedOpenGL();
      xError = XErrorTrap::FirstError(window_);
    }
    if (!xError.empty()) offered = "no working OpenGL (" + xError + ")";
    throw OpenGLMissing("OpenGL 3.3 (core profile) is needed to draw the game.\nThis system offers " + offered + ".");
  }
  if (debug) ReportGlDebugMessages(title_.c_str());
  SDL_GL_SetSwapInterval(1);  // may be refused; the pacer covers that
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(display_, &mode) == 0 && mode.refresh_rate > 0) pacer_ = FramePacer(mode.refresh_rate);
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

void Application::AskForFullScreenAgain() {
  // An X window manager may miss the full-screen request that comes with the window's first
  // showing: weston's, for one, placed the window like any other (panel showing, the right
  // and bottom edges off the screen) in most starts. Asked again once the window is on
  // screen, it always obliged. Without a window manager nothing changes.
  if (!fullScreen_ || fullScreenAskedAgain_ || !shown_ || std::string(SDL_GetCurrentVideoDriver()) != "x11") return;
  fullScreenAskedAgain_ = true;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Application::ConfinePointer() {
  // Only a shown window holds the pointer: the dialogs and error boxes open while it is
  // hidden. SDL itself lets go while the window lacks the focus and takes it back on return.
  // A confining rectangle (pointer barriers on X) rather than a pointer grab: SDL's grab
  // retries for up to 5 s, with the game standing still, while another program holds one.
  const bool confine = shown_ && events_ != nullptr && events_->HoldsPointer();
  if (confine == confined_ || window_ == nullptr) return;
  SDL_Rect whole{0, 0, 0, 0};
  SDL_GetWindowSize(window_, &whole.w, &whole.h);
  SDL_SetWindowMouseRect(window_, confine ? &whole : nullptr);
  confined_ = confine;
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
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        AskForFullScreenAgain();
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
    default: break;
  }
}

void Application::Frame() {
  if (events_ == nullptr) return;
  events_->FrameTick(HighResolutionSeconds());
  ConfinePointer();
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
