#include "platform/ErrorBox.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cstdio>

#include "platform/AlertWindow.h"

namespace zarven::platform {

void ErrorBox::ShowError(const std::string& message) {
  // The message also goes to stderr, as one line: a box on a display nobody watches must not
  // be the only trace of a failed start.
  std::string line = message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::fprintf(stderr, "%s: %s\n", caption_.c_str(), line.c_str());
  DialogPlace place{Rect{}, DesktopTextScale()};
  if (screen_ != nullptr) place.screen = screen_->GetDesktopRect();
  if (place.screen.right <= place.screen.left) {
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_xywh(x, y, w, h, 0);
    place.screen = Rect{x, y, x + w, y + h};
  }
  ShowAlert(caption_, message, place);
  Fl::flush();  // otherwise the closed alert's window lingers on screen
}

}  // namespace zarven::platform
