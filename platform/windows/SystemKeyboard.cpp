#include "platform/SystemKeyboard.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <windows.h>

namespace zarven::platform {
namespace {

// The window that has the keyboard, if it is one of this program's.
bool ForegroundIsOurs() {
  DWORD process = 0;
  const HWND foreground = ::GetForegroundWindow();
  return foreground != nullptr && ::GetWindowThreadProcessId(foreground, &process) != 0 &&
         process == ::GetCurrentProcessId();
}

}  // namespace

EscapeKey::Display DisplayKeyboard() {
  return EscapeKey::Display{[] {
                              const HWND foreground = ::GetForegroundWindow();
                              for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
                                if (foreground != nullptr && fl_xid(w) == foreground) return true;
                              return false;
                            },
                            // Escape counts only while one of the program's own windows has the keyboard.
                            [] { return ForegroundIsOurs() && (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }};
}

}  // namespace zarven::platform
