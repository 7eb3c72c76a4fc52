#pragma once
#include <functional>

#include "platform/Services.h"

namespace zarven::platform {

// Escape as the game asks for it: held now, or pressed since the previous query. It counts
// only while one of the program's own windows has the keyboard focus. While the main window
// has it, its key events say both. While the name dialog or an error box has it, no key event
// reaches the main window, yet the game's Escape steps still run and must see the key; the
// display is asked instead (it knows only what is held at that moment). While another
// program has the focus, Escape is up for the game whatever is typed there.
class EscapeKey final : public KeySource {
 public:
  // Where the key is read while the main window lacks the focus.
  struct Display {
    std::function<bool()> ownDialogFocused;  // one of our dialog windows has the focus
    std::function<bool()> escapeHeld;        // Escape is held on the display
  };
  // The display's focus and key map, asked of the window system (DisplayKeyboard).
  EscapeKey();
  explicit EscapeKey(Display display) : display_(std::move(display)) {}

  // Called by the event loop for Escape key events and focus changes of the main window.
  void NotePressed() {
    pressedSinceQuery_ = true;
    heldByEvents_ = true;
  }
  void NoteReleased() { heldByEvents_ = false; }
  void NoteFocus(bool focused) {
    focused_ = focused;
    heldByEvents_ = false;
  }
  EscapeState ReadEscape() override;

 private:
  Display display_;
  bool pressedSinceQuery_ = false;
  bool heldByEvents_ = false;
  bool focused_ = false;
};

}  // namespace zarven::platform
