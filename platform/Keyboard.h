#pragma once
#include "platform/Services.h"

struct _XDisplay;  // Xlib's display; its header is kept out of ours (it defines macros)

namespace zarven::platform {

// Escape as the game asks for it: held now anywhere on the display (the X server's key map,
// like the asynchronous state of the original platform, so it works whichever window has the
// focus), or pressed since the previous query (a key press event seen by our window, so a
// press shorter than a frame is not lost).
class EscapeKey final : public KeySource {
 public:
  EscapeKey();
  ~EscapeKey() override;
  EscapeKey(const EscapeKey&) = delete;
  EscapeKey& operator=(const EscapeKey&) = delete;

  // Called by the event loop for every Escape key press it receives.
  void NotePressed() { pressedSinceQuery_ = true; }
  std::int16_t GetAsyncKeyState(int virtualKey) override;

 private:
  bool HeldNow();
  _XDisplay* display_ = nullptr;
  unsigned escapeKeycode_ = 0;
  bool pressedSinceQuery_ = false;
};

}  // namespace zarven::platform
