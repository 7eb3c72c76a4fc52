#pragma once
#include "platform/Services.h"

namespace zarven::platform {

// The rectangle of the display the main window covers, read anew on every call.
class SdlDesktop final : public DesktopSource {
 public:
  Rect GetDesktopRect() override;
};

// A desktop of a chosen size: a game played in a window of that size is laid out as on a
// screen of that size.
class FixedDesktop final : public DesktopSource {
 public:
  FixedDesktop(int width, int height) : rect_{0, 0, width, height} {}
  Rect GetDesktopRect() override { return rect_; }

 private:
  Rect rect_;
};

}  // namespace zarven::platform
