/*
 * Turns the X server's Xft.dpi resource into a text scale against 96 dpi, falling back to 1 when
 * it is absent or implausible.
 */
#include "platform/linux/TextScale.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include <cstdlib>

#include "platform/DialogPlace.h"

namespace zarven::platform {

double TextScaleFromResources(const char* resources) {
  if (resources == nullptr) return 1.0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return 1.0;
  double scale = 1.0;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    char* end = nullptr;
    // Xft.dpi 144 gives 1.5; end left at the start means strtod read no number.
    const double dpi = std::strtod(value.addr, &end);
    // Desktops set from about 72 to 288 dpi; anything far outside is a mistake,
    // not a screen.
    if (end != value.addr && dpi >= 48 && dpi <= 480) scale = dpi / 96.0;
  }
  XrmDestroyDatabase(database);
  return scale;
}

double DesktopTextScale() {
  // Opens FLTK's display first, so fl_display is set before its resources are read.
  fl_open_display();
  return fl_display != nullptr ? TextScaleFromResources(XResourceManagerString(fl_display)) : 1.0;
}

}  // namespace zarven::platform
