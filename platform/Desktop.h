#pragma once
#include <vector>

#include "platform/Services.h"

namespace zarven::platform {

// The display the game plays on: the one under the pointer at start, else the first.
// `displays` are the displays' rectangles in the order the system counts them.
int DisplayUnder(int x, int y, const std::vector<Rect>& displays);

// The rectangle of one display, read anew on every call.
class SdlDesktop final : public DesktopSource {
 public:
  explicit SdlDesktop(int display = 0) : display_(display) {}
  Rect ScreenRect() override;

 private:
  int display_;
};

// A desktop of a chosen size: a game played in a window of that size is laid out as on a
// screen of that size.
class FixedDesktop final : public DesktopSource {
 public:
  FixedDesktop(int width, int height) : rect_{0, 0, width, height} {}
  Rect ScreenRect() override { return rect_; }

 private:
  Rect rect_;
};

}  // namespace zarven::platform
