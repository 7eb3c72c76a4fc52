#pragma once
#include "platform/Services.h"

namespace zarven::platform {

// The rectangle of the display the main window covers, read anew on every call.
class SdlDesktop final : public DesktopSource {
 public:
  Rect GetDesktopRect() override;
};

}  // namespace zarven::platform
