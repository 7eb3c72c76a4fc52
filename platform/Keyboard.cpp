#include "platform/Keyboard.h"

#include "platform/SystemKeyboard.h"

namespace zarven::platform {

EscapeKey::EscapeKey() : display_(DisplayKeyboard()) {}

std::int16_t EscapeKey::GetAsyncKeyState(int virtualKey) {
  if (virtualKey != VK_ESCAPE) return 0;
  bool held = heldByEvents_;
  if (!focused_) held = display_.ownDialogFocused && display_.ownDialogFocused() && display_.escapeHeld();
  std::int16_t state = held ? static_cast<std::int16_t>(0x8000) : 0;
  if (pressedSinceQuery_) state = static_cast<std::int16_t>(state | 1);
  pressedSinceQuery_ = false;
  return state;
}

}  // namespace zarven::platform
