#pragma once
#include <string>

#include "platform/Services.h"

namespace zarven::platform {

// A modal alert with the error icon, captioned with the application title. A message may
// have several lines.
class ErrorBox final : public ErrorSink {
 public:
  explicit ErrorBox(std::string caption) : caption_(std::move(caption)) {}
  void ShowError(const std::string& message) override;

 private:
  std::string caption_;
};

}  // namespace zarven::platform
