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

constexpr int VK_ESCAPE = 27;

// Milliseconds since the system started, unsigned 32-bit, wrapping to 0 after 2^32 - 1.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual std::uint32_t Milliseconds() = 0;
};

// Asynchronous key state: non-zero while the key is held, or when it was pressed since
// the previous query of that key; 0 only when it is up and was not pressed in between.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual std::int16_t GetAsyncKeyState(int virtualKey) = 0;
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
