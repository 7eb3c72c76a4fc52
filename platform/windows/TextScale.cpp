#include <windows.h>

#include "platform/DialogPlace.h"

namespace zarven::platform {

double DesktopTextScale() {
  // The program is DPI-aware (its manifest says so), so Windows reports the display's own
  // dots per inch here, as the player set the scale in the display settings.
  const HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return 1.0;
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi >= 48 && dpi <= 480 ? dpi / 96.0 : 1.0;
}

}  // namespace zarven::platform
