#pragma once
// Full screen or a window, as the player switches with F11 or Alt+Enter, between games and
// during one. It is also the desktop the head-up display is laid out on: in full screen the
// screen itself, in a window a desktop of the window's size.
#include <functional>
#include <optional>

#include "platform/Application.h"
#include "platform/Services.h"

namespace zarven::app {

// The window's size when nothing else gives one.
inline constexpr platform::WindowSize kDefaultWindowSize{1024, 768};

class ScreenMode final : public platform::DesktopSource {
 public:
  // `startWindow`: the window the game starts in, none for full screen; `lastWindow`: the
  // size of the window the player last played in, if any (a window opens at that size).
  ScreenMode(platform::Application& application, platform::DesktopSource& screen,
             std::optional<platform::WindowSize> startWindow, std::optional<platform::WindowSize> lastWindow);

  platform::Rect ScreenRect() override;
  bool FullScreen() const { return fullScreen_; }
  platform::WindowSize WindowSize() const { return window_; }

  // Switches between the two; `changed` is told the new mode.
  void Toggle();
  std::function<void(bool fullScreen, platform::WindowSize window)> changed;

 private:
  platform::Application& application_;
  platform::DesktopSource& screen_;
  bool fullScreen_;
  platform::WindowSize window_;
};

}  // namespace zarven::app
