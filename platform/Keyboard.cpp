/*
 * Reads Escape from the main window's key events while it has the focus, and otherwise asks the
 * display.
 */
#include "platform/Keyboard.h"

#include "platform/SystemKeyboard.h"

namespace zarven::platform {

EscapeKey::EscapeKey() : display_(DisplayKeyboard()) {}

EscapeState EscapeKey::ReadEscape() {
  EscapeState state{.held = heldByEvents_, .pressedSinceLastRead = pressedSinceQuery_};
  // An unset ownDialogFocused counts as no dialog focused, so Escape reads as up.
  if (!focused_) state.held = display_.ownDialogFocused && display_.ownDialogFocused() && display_.escapeHeld();
  pressedSinceQuery_ = false;
  return state;
}

}  // namespace zarven::platform
