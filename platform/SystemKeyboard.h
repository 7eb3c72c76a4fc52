#pragma once
// Where EscapeKey reads the key while the main window lacks the focus; each system's folder
// implements it.
#include "platform/Keyboard.h"

namespace zarven::platform {

// The display's keyboard focus and key map, asked of the window system on each call (each a
// round trip to it, so EscapeKey asks only while the main window lacks the focus).
EscapeKey::Display DisplayKeyboard();

}  // namespace zarven::platform
