#pragma once
#include "platform/Services.h"

struct _XDisplay;  // Xlib's display; its header is kept out of ours (it defines macros)

namespace zarven::platform {

// Escape as the game asks for it: held now, or pressed since the previous query. While our
// window has the keyboard focus its key events say both. Without the focus (the name dialog
// is open, or the window is hidden) no key event reaches us, yet the game's Escape steps
// still run and must see the key whichever window has the focus; the X server's key map,
// which tells the keys held on the whole display, is asked instead (it knows only what is
// held at that moment). It costs a round trip to the server, so it is asked only while the
// window lacks the focus.
class EscapeKey final : public KeySource {
 public:
  EscapeKey();
  ~EscapeKey() override;
  EscapeKey(const EscapeKey&) = delete;
  EscapeKey& operator=(const EscapeKey&) = delete;

  // Called by the event loop for Escape key events and focus changes of our window.
  void NotePressed() {
    pressedSinceQuery_ = true;
    heldByEvents_ = true;
  }
  void NoteReleased() { heldByEvents_ = false; }
  void NoteFocus(bool focused) {
    focused_ = focused;
    heldByEvents_ = false;
  }
  std::int16_t GetAsyncKeyState(int virtualKey) override;

 private:
  bool HeldNow();
  _XDisplay* display_ = nullptr;
  unsigned escapeKeycode_ = 0;
  bool pressedSinceQuery_ = false;
  bool heldByEvents_ = false;
  bool focused_ = false;
};

}  // namespace zarven::platform
