#include "platform/Signals.h"

#include <FL/Fl.H>
#include <SDL.h>
#include <windows.h>

#include <atomic>

namespace zarven::platform {
namespace {

std::atomic<bool> g_requested{false};

// Ctrl+C or Ctrl+Break in the console the program was started from, the console closed, the
// player logging off or the machine shutting down.
BOOL WINAPI NoteConsoleEvent(DWORD event) {
  g_requested.store(true);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // Windows ends the program as soon as this returns: the program gets the few seconds Windows
  // allows to end the normal way, and ends before this does.
  ::Sleep(4000);
  return TRUE;
}

// The end of the Windows session, as the program's windows hear of it.
bool IsSessionEnd(UINT message, WPARAM wParam) {
  return message == WM_QUERYENDSESSION || (message == WM_ENDSESSION && wParam != 0);
}

void SDLCALL NoteWindowMessage(void* /*data*/, void* /*window*/, unsigned int message, Uint64 wParam,
                               Sint64 /*lParam*/) {
  if (IsSessionEnd(message, static_cast<WPARAM>(wParam))) g_requested.store(true);
}

int NoteDialogMessage(void* event, void* /*data*/) {
  const MSG* msg = static_cast<const MSG*>(event);
  if (IsSessionEnd(msg->message, msg->wParam)) g_requested.store(true);
  return 0;  // FLTK handles it as always
}

}  // namespace

void CatchEndSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
  SDL_SetWindowsMessageHook(NoteWindowMessage, nullptr);
  Fl::add_system_handler(NoteDialogMessage, nullptr);
}

bool EndRequested() { return g_requested.load(); }

// Nothing to wait on: FLTK's loop on Windows watches sockets only, so those loops ask
// EndRequested instead.
int EndRequestedFd() { return -1; }

}  // namespace zarven::platform
