/*
 * Keeps the full-screen flag and the window size. ScreenRect gives the HUD its desktop, and Toggle
 * flips the mode, applies it through the application, then notifies `changed`.
 */
#include "app/ScreenMode.h"

namespace zarven::app {

ScreenMode::ScreenMode(platform::Application& application, platform::DesktopSource& screen,
                       std::optional<platform::WindowSize> startWindow, std::optional<platform::WindowSize> lastWindow)
    : application_(application),
      screen_(screen),
      fullScreen_(!startWindow),
      window_(startWindow.value_or(lastWindow.value_or(kDefaultWindowSize))) {}

platform::Rect ScreenMode::ScreenRect() {
  if (fullScreen_) return screen_.ScreenRect();
  // In a window, the HUD is laid out on a desktop the window's size, with its origin at 0,0.
  return platform::Rect{0, 0, window_.width, window_.height};
}

void ScreenMode::Toggle() {
  fullScreen_ = !fullScreen_;
  application_.SetFullScreen(fullScreen_, window_);
  if (changed) changed(fullScreen_, window_);
}

}  // namespace zarven::app
