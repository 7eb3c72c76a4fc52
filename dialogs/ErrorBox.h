#pragma once
#include <string>

#include "platform/Services.h"

namespace zarven::dialogs {

// A modal alert with the error icon, captioned with the application title, centred on the
// game's display (`screen`, else the first screen) and drawn at the desktop's text scale. A
// message may have several lines.
class ErrorBox final : public platform::ErrorSink {
 public:
  explicit ErrorBox(std::string caption, platform::DesktopSource* screen = nullptr)
      : caption_(std::move(caption)), screen_(screen) {}
  void ShowError(const std::string& message) override;

 private:
  std::string caption_;
  platform::DesktopSource* screen_;
};

}  // namespace zarven::dialogs
