#include "platform/Signals.h"

#include <windows.h>

#include <atomic>
#include <thread>

namespace zarven::platform {
namespace {

std::atomic<bool> g_requested{false};

// How long a handler holds Windows back once the program has been asked to end: the loops
// see the request within moments and the program ends the normal way meanwhile, within the
// few seconds Windows allows before it counts a program as hanging.
constexpr DWORD kEndingMilliseconds = 4000;

// Ctrl+C or Ctrl+Break in the console the program was started from, or the console closed.
BOOL WINAPI NoteConsoleEvent(DWORD event) {
  g_requested.store(true);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // Windows ends the program as soon as this returns.
  ::Sleep(kEndingMilliseconds);
  return TRUE;
}

// The end of the Windows session (the player logging off, the machine shutting down) reaches
// every top-level window, and only through its window procedure: the messages are sent, not
// posted, so the hooks into SDL's and FLTK's loops never see them. An invisible window of its
// own, on a thread of its own, hears them even while the game's thread is busy.
LRESULT CALLBACK SessionWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION: return TRUE;  // the game never holds the session back; another program may still cancel it
    case WM_ENDSESSION:
      // wParam is FALSE when a program cancelled: the game goes on. Else Windows may end the
      // process as soon as this returns.
      if (wParam != FALSE) {
        g_requested.store(true);
        ::Sleep(kEndingMilliseconds);
      }
      return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

void WatchSession() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = SessionWindowProcedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"Zarven3DSession";
  if (::RegisterClassW(&windowClass) == 0) return;
  // Top-level (not message-only: those are not told of the session's end) and never shown.
  if (::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                        windowClass.hInstance, nullptr) == nullptr)
    return;
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
}

}  // namespace

void CatchEndSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
  std::thread(WatchSession).detach();  // ends with the process
}

bool EndRequested() { return g_requested.load(); }

// Nothing to wait on: FLTK's loop on Windows watches sockets only, so those loops ask
// EndRequested instead.
int EndRequestedFd() { return -1; }

}  // namespace zarven::platform
