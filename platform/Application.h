#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/FramePacer.h"
#include "platform/Keyboard.h"
#include "platform/Timer.h"

namespace zarven::platform {

// The platform's errors, for everything it offers:
// - A start-up failure of the platform (no display, no main window, no OpenGL 3.3) throws
//   PlatformError, or OpenGLMissing; only the Application's constructor and CreateMainWindow
//   throw them.
// - The services the game calls (Services.h: the clock, the keys, the desktop) do not fail,
//   nor does the event loop itself: where the system refuses, they answer with the nearest
//   harmless value (no key held, an empty rectangle) or go on without the extra (the swap
//   interval, a window manager's hint, the end signals' descriptor).
// - Replacing a file (AtomicFile.h) may fail at any time: it returns which step failed, in
//   words, rather than throwing.

// A start-up failure of the platform itself (no display, no OpenGL 3.3).
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The display works but offers no usable OpenGL 3.3 core context: an older one, none at all,
// or a graphics driver that fails while the window or the context is made. The message says
// what failed, or what the display offers instead.
class OpenGLMissing : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// The keys the player uses on the main window besides Escape (which the game reads as a key
// state, EscapeKey).
enum class PlayerKey {
  kPause,       // P, or the Pause key
  kMute,        // M
  kFullScreen,  // F11, or Alt+Enter
};

// What the main window serves; the event loop calls these one at a time on the main thread.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void MouseDown(int button, int x, int y) = 0;
  virtual void MouseMove(int x, int y) = 0;
  virtual void TimerTick() = 0;
  // One tick of the frame clock; `seconds` is the high-resolution counter's reading.
  virtual void FrameTick(double seconds) = 0;
  // Draw the view into the current GL context (width and height in pixels).
  virtual void Paint(int width, int height) = 0;
  // Whether the pointer should stay inside the window now (while a game runs).
  virtual bool HoldsPointer() const { return false; }
  virtual void KeyPressed(PlayerKey /*key*/) {}
  // The window lost the keyboard focus, or was minimised.
  virtual void FocusLost() {}
};

// The application object: title, main window with its OpenGL 3.3 core context, and the
// one event loop that dispatches window events, the timer and the frame clock.
class Application {
 public:
  // Opens the display; throws PlatformError when it cannot.
  explicit Application(std::string title);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const std::string& Title() const { return title_; }

  // The desktop's full screen on the display the pointer was on at start (else the first),
  // on top of other windows while it has the focus, hidden until shown; or, with `windowed`, a
  // normal decorated window of that size in the middle of that display. Throws OpenGLMissing when OpenGL 3.3 is not
  // available or the graphics driver fails, PlatformError when no window can be made at all. With ZARVEN_GL_DEBUG set
  // the context is a debug context whose error messages go to stderr.
  void CreateMainWindow(std::optional<WindowSize> windowed = std::nullopt);
  // The display the game plays on (SDL's number), chosen when the application starts.
  int Display() const { return display_; }
  // The window's handlers and its one-second timer.
  void SetEvents(WindowEvents* events, Timer* timer) {
    events_ = events;
    timer_ = timer;
  }
  EscapeKey& Keys() { return keys_; }
  int ViewWidth() const { return width_; }
  int ViewHeight() const { return height_; }
  // Switches the main window to the desktop's full screen, or to a normal window of
  // `windowed`'s size in the middle of the display. The view's new size follows when the
  // window system has made the change.
  void SetFullScreen(bool on, WindowSize windowed);
  bool FullScreen() const { return fullScreen_; }

  // Only once the creation handler has finished does the window become the application's
  // main window; closing it before that only hides it.
  void MakeMainWindow() { isMain_ = true; }
  void CloseMainWindow();
  void ShowMainWindow();

  // One pass of the loop: pending events, a due timer tick, one frame (drawn when shown).
  void ProcessMessages();
  // Shows the main window and loops until the application is told to terminate.
  void Run();
  bool Terminated() const { return terminated_; }

 private:
  void Dispatch(const SDL_Event& e);
  void Frame();
  void ConfinePointer();
  // Called when the window is exposed or focused: the first time it is shown full screen,
  // asks the window manager for full screen again.
  void AskForFullScreenOnceShown();
  void NoteFocus(bool focused);
  void KeyDown(const SDL_KeyboardEvent& key);

  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  WindowEvents* events_ = nullptr;
  Timer* timer_ = nullptr;
  EscapeKey keys_;
  FramePacer pacer_{60.0};
  int width_ = 0, height_ = 0;
  int display_ = 0;
  bool confined_ = false;
  bool focused_ = false;
  bool fullScreen_ = false;
  bool fullScreenAskedAgain_ = false;
  bool shown_ = false;
  bool isMain_ = false;
  bool terminated_ = false;
};

}  // namespace zarven::platform
