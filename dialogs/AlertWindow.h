#pragma once
#include <string>

#include "platform/DialogPlace.h"

namespace zarven::dialogs {

// A modal alert: the error icon, the message (several lines allowed) and a
// Close button (Enter or Escape close it too), laid out as FLTK's own alert and
// drawn at `place`'s scale, centred on its screen. Returns when it is closed.
void ShowAlert(const std::string& caption, const std::string& message, const platform::DialogPlace& place);

}  // namespace zarven::dialogs
