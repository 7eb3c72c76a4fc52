#pragma once
// The platform services that the game logic calls. Each is a small interface so that
// logic tests can run with a fake clock, fake keys, a fake desktop and a fake error box.
// None of them fails (the platform's errors are set out in Application.h).
#include <cstdint>
#include <string>

namespace zarven::platform {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The size of a window, in pixels.
struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// Milliseconds since the system started, unsigned 32-bit, wrapping to 0 after 2^32 - 1.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual std::uint32_t Milliseconds() = 0;
};

// The Escape key as the game reads it, once a frame.
struct EscapeState {
  bool held = false;                  // held down now
  bool pressedSinceLastRead = false;  // pressed since the previous reading, held or not
  // What the game's rules ask: held, or pressed in between (a press shorter than a frame).
  bool Down() const { return held || pressedSinceLastRead; }
  bool operator==(const EscapeState&) const = default;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual EscapeState ReadEscape() = 0;
};

// The desktop window's rectangle in pixels.
class DesktopSource {
 public:
  virtual ~DesktopSource() = default;
  virtual Rect ScreenRect() = 0;
};

// The modal error box, captioned with the application title.
class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
  virtual void ShowError(const std::string& message) = 0;
};

}  // namespace zarven::platform
