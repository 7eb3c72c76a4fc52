/* A logoff that another program cancels, as the game's windows meet it: every top-level window
   is asked whether the session may end (WM_QUERYENDSESSION) and then told that it does not end
   after all (WM_ENDSESSION with FALSE). Both are sent, as Windows sends them. */
#include <windows.h>

static BOOL CALLBACK Send(HWND window, LPARAM message) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, (UINT)message, FALSE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
  return TRUE;
}

int main(void) {
  EnumWindows(Send, WM_QUERYENDSESSION);
  EnumWindows(Send, WM_ENDSESSION);
  return 0;
}
