#pragma once
// Where the name dialog and the error boxes open, and at what size.
#include "platform/Services.h"

namespace zarven::platform {

struct DialogPlace {
  Rect screen;         // the display they are centred on
  double scale = 1.0;  // the desktop's text scale: 1 at 96 dots per inch
};

// The text scale the desktop the dialogs open on asks for, as desktops set it for
// high-density screens (1 when it asks for none, or without a display).
double DesktopTextScale();

// `value` pixels at `scale`, rounded to whole pixels.
inline int Scaled(double scale, int value) {
  const double v = value * scale;
  return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

struct Corner {
  int x = 0, y = 0;
};

// The top-left corner that centres a window of `size` on `screen`.
inline Corner CentreOn(const Rect& screen, WindowSize size) {
  return {screen.left + (screen.right - screen.left - size.width) / 2,
          screen.top + (screen.bottom - screen.top - size.height) / 2};
}

}  // namespace zarven::platform
