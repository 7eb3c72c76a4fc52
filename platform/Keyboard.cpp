#include "platform/Keyboard.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace zarven::platform {

EscapeKey::EscapeKey() {
  display_ = XOpenDisplay(nullptr);
  if (display_ != nullptr) escapeKeycode_ = XKeysymToKeycode(display_, XK_Escape);
}

EscapeKey::~EscapeKey() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool EscapeKey::HeldNow() {
  if (display_ == nullptr || escapeKeycode_ == 0) return false;
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  return (keys[escapeKeycode_ / 8] & (1 << (escapeKeycode_ % 8))) != 0;
}

std::int16_t EscapeKey::GetAsyncKeyState(int virtualKey) {
  if (virtualKey != VK_ESCAPE) return 0;
  std::int16_t state = 0;
  if (focused_ ? heldByEvents_ : HeldNow()) state = static_cast<std::int16_t>(0x8000);
  if (pressedSinceQuery_) state = static_cast<std::int16_t>(state | 1);
  pressedSinceQuery_ = false;
  return state;
}

}  // namespace zarven::platform
