#include "platform/Application.h"

#include <epoxy/gl.h>

#include <vector>

#include "lang/Tr.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/GlDebug.h"
#include "platform/NativeWindow.h"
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

// What the display offers instead of OpenGL 3.3 core, from a context of its own choice.
std::string OfferedOpenGL() {
  SDL_GL_ResetAttributes();
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  // TRANSLATORS: what this system offers instead of OpenGL 3.3, after "This system offers";
  // the placeholder is the reason (SDL's message)
  if (probe == nullptr) return lang::Fill(lang::Tr("no OpenGL at all (%s)"), {SDL_GetError()});
  std::string offered = lang::Tr("no OpenGL at all");
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (version != nullptr && renderer != nullptr)
      // TRANSLATORS: what this system offers instead of OpenGL 3.3, after "This system offers":
      // the version it offers (such as "3.1 Mesa 22.3.6") and the driver's name
      offered = lang::Fill(lang::Tr("OpenGL %s (%s)"), {version, renderer});
    else if (version != nullptr)
      offered = lang::Fill(lang::Tr("OpenGL %s"), {version});
    else if (renderer != nullptr)
      offered = lang::Fill(lang::Tr("OpenGL of an unknown version (%s)"), {renderer});
    else
      offered = lang::Tr("OpenGL of an unknown version");
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return offered;
}

}  // namespace

Application::Application(std::string title) : title_(std::move(title)) {
  ChooseVideoDriver();
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click on the view counts
  // The full screen stays when a dialog or another program takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SIGTERM, SIGINT and SIGHUP are ours: SDL's handlers would turn only the first two into a
  // quit event, which nobody reads while a dialog or an error box runs its own loop.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchEndSignals();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    // TRANSLATORS: the reason (SDL's message)
    throw PlatformError(lang::Fill(lang::Tr("cannot open the display (%s)"), {SDL_GetError()}));
  display_ = PointerDisplay();
}

Application::~Application() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Application::CreateMainWindow(std::optional<WindowSize> windowed) {
  SDL_Rect place{0, 0, 1024, 768};
  SDL_GetDisplayBounds(display_, &place);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (windowed) {
    place = SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display_)),
                     static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display_)), windowed->width, windowed->height};
  } else {
    // The desktop's own full screen, asked of the window manager or compositor, on the
    // display the window is placed on.
    // On top from the start: the window is shown with the focus. It leaves the top when
    // another program takes the focus (NoteFocus).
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
  std::string driverError;
  {
    const WindowSystemErrorTrap trap;
    window_ = SDL_CreateWindow(title_.c_str(), place.x, place.y, place.w, place.h, flags);
    if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
    driverError = trap.FirstError(window_);
  }
  if (window_ == nullptr && driverError.empty())
    // TRANSLATORS: the reason (SDL's message)
    throw PlatformError(lang::Fill(lang::Tr("cannot open the main window (%s)"), {SDL_GetError()}));
  if (!driverError.empty()) {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    throw OpenGLMissing(
        // TRANSLATORS: the X server's error, such as: X error "BadMatch (invalid parameter
        // attributes)" in GLX request 5
        lang::Fill(lang::Tr("The graphics driver failed while the game's window was made.\n%s."), {driverError}));
  }
  if (context_ == nullptr || epoxy_gl_version() < 33) {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    std::string offered;
    {
      const WindowSystemErrorTrap trap;
      offered = OfferedOpenGL();
      driverError = trap.FirstError(window_);
    }
    // TRANSLATORS: what this system offers instead of OpenGL 3.3, after "This system offers"; the
    // placeholder is the X server's error
    if (!driverError.empty()) offered = lang::Fill(lang::Tr("no working OpenGL (%s)"), {driverError});
    throw OpenGLMissing(lang::Fill(
        // TRANSLATORS: what the system offers instead, such as "OpenGL 3.1 Mesa 22.3.6 (llvmpipe)"
        lang::Tr("OpenGL 3.3 (core profile) is needed to draw the game.\nThis system offers %s."), {offered}));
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

void Application::AskForFullScreenOnceShown() {
  // Some window managers miss the full-screen request of the window's first showing.
  if (!fullScreen_ || fullScreenAskedAgain_ || !shown_) return;
  fullScreenAskedAgain_ = true;
  AskForFullScreenAgain(window_);
}

void Application::SetFullScreen(bool on, WindowSize windowed) {
  if (window_ == nullptr || on == fullScreen_) return;
  fullScreen_ = on;
  if (on) {
    // The window covers the display first, as it does when it starts in full screen: a
    // window manager makes it full screen as asked, and without one it is already.
    SDL_Rect whole{0, 0, 0, 0};
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(window_, focused_ ? SDL_TRUE : SDL_FALSE);  // SDL keeps it so in full screen
    if (SDL_GetDisplayBounds(display_, &whole) == 0) {
      SDL_SetWindowPosition(window_, whole.x, whole.y);
      SDL_SetWindowSize(window_, whole.w, whole.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed.width, windowed.height);
    SDL_SetWindowPosition(window_, static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display_)),
                          static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display_)));
  }
  confined_ = false;  // the pointer's bounds are set again for the new size
  SDL_SetWindowMouseRect(window_, nullptr);
}

void Application::NoteFocus(bool focused) {
  focused_ = focused;
  keys_.NoteFocus(focused);
  // A full screen stays in front only while the player is in the game: after Alt+Tab the
  // other program is in front.
  if (fullScreen_ && shown_) KeepInFront(window_, focused);
  if (!focused && events_ != nullptr) events_->FocusLost();
}

void Application::KeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  if (sym == SDLK_ESCAPE) keys_.NotePressed();
  if (key.repeat != 0 || events_ == nullptr) return;  // a held key acts once
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if ((key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) return;  // the desktop's and other programs' shortcuts
  const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if ((enter && alt) || (sym == SDLK_F11 && !alt)) {
    events_->KeyPressed(PlayerKey::kFullScreen);
  } else if (!alt && (sym == SDLK_p || sym == SDLK_PAUSE)) {
    events_->KeyPressed(PlayerKey::kPause);
  } else if (!alt && sym == SDLK_m) {
    events_->KeyPressed(PlayerKey::kMute);
  }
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
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        confined_ = false;  // the pointer's bounds follow the new size
      }
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) CloseMainWindow();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) NoteFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        AskForFullScreenOnceShown();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) NoteFocus(false);
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && events_ != nullptr) events_->FocusLost();
      break;
    case SDL_KEYDOWN: KeyDown(e.key); break;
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
