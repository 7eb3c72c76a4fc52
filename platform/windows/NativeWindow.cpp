#include "platform/NativeWindow.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

namespace zarven::platform {
namespace {

HWND WindowHandle(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  return info.info.win.window;
}

}  // namespace

// SDL's own choice, the Windows driver.
void ChooseVideoDriver() {}

// Windows reports a failure to make the window or its context through SDL's error alone.
WindowSystemErrorTrap::WindowSystemErrorTrap() = default;
WindowSystemErrorTrap::~WindowSystemErrorTrap() = default;
std::string WindowSystemErrorTrap::FirstError(SDL_Window* /*window*/) const { return ""; }

// Windows keeps the full-screen request that comes with the window's first showing.
void AskForFullScreenAgain(SDL_Window* /*window*/) {}

void KeepInFront(SDL_Window* window, bool inFront) {
  if (const HWND handle = WindowHandle(window))
    ::SetWindowPos(handle, inFront ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MarkAsDialog(Fl_Window& window) {
  // A dialog's frame: a close box and no minimise or maximise box.
  const HWND handle = fl_xid(&window);
  if (handle == nullptr) return;
  const LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_STYLE);
  ::SetWindowLongPtrW(handle, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  ::SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

}  // namespace zarven::platform
