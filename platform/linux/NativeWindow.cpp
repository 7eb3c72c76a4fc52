#include "platform/NativeWindow.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zarven::platform {
namespace {

// The first X error seen while a trap is set.
struct XErrorSeen {
  ::Display* display = nullptr;
  int error = 0, request = 0, minor = 0;
};
XErrorSeen firstXError;
XErrorHandler previousXErrorHandler = nullptr;

int NoteXError(::Display* display, XErrorEvent* e) {
  if (firstXError.display == nullptr) firstXError = XErrorSeen{display, e->error_code, e->request_code, e->minor_code};
  return 0;
}

}  // namespace

void ChooseVideoDriver() {
  // An X11 program by default: the dialogs are X windows, and without a display there is
  // nothing to show (other drivers would render to nowhere). SDL_VIDEODRIVER in the
  // environment (wayland, say) takes precedence over this hint.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

// While the window and its context are made, an X error is noted instead of ending the
// program in Xlib's default handler.
WindowSystemErrorTrap::WindowSystemErrorTrap() {
  previousXErrorHandler = XSetErrorHandler(NoteXError);
  firstXError = XErrorSeen{};
}

WindowSystemErrorTrap::~WindowSystemErrorTrap() { XSetErrorHandler(previousXErrorHandler); }

std::string WindowSystemErrorTrap::FirstError(SDL_Window* window) const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    XSync(info.info.x11.display, False);
  const XErrorSeen& first = firstXError;
  if (first.display == nullptr) return "";
  // Named here, not in the handler, which must send the server nothing.
  char text[256] = {};
  XGetErrorText(first.display, first.error, text, sizeof text);
  std::string request = "request " + std::to_string(first.request) + "." + std::to_string(first.minor);
  int count = 0;
  if (char** names = XListExtensions(first.display, &count)) {
    for (int i = 0; i < count; ++i) {
      int opcode = 0, event = 0, error = 0;
      if (XQueryExtension(first.display, names[i], &opcode, &event, &error) && opcode == first.request)
        request = std::string(names[i]) + " request " + std::to_string(first.minor);
    }
    XFreeExtensionList(names);
  }
  return "X error \"" + std::string(text) + "\" in " + request;
}

void AskForFullScreenAgain(SDL_Window* window) {
  // An X window manager may miss the full-screen request that comes with the window's first
  // showing: weston's, for one, placed the window like any other (panel showing, the right
  // and bottom edges off the screen) in most starts. Asked again once the window is on
  // screen, it always obliged. Without a window manager nothing changes.
  if (std::string(SDL_GetCurrentVideoDriver()) != "x11") return;
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void KeepInFront(SDL_Window* window, bool inFront) {
  // SDL leaves a full-screen window's "above" state as it was made, so it is asked of the
  // window manager here, the way the desktop's own pagers ask: a request to the root window.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  ::Display* display = info.info.x11.display;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = info.info.x11.window;
  e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = inFront ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
  e.xclient.data.l[3] = 1;  // from a normal program
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
  XFlush(display);
}

void MarkAsDialog(Fl_Window& window) {
  // A fixed dialog frame with a close box and nothing else, for window managers that read the
  // Motif hints; FLTK itself already keeps the window from being resized.
  ::Display* display = fl_display;
  const Window xid = fl_xid(&window);
  if (!display || !xid) return;
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } hints{1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};  // functions: move, close; decorations: border, title, menu
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, xid, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(display, xid, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&dialog), 1);
}

}  // namespace zarven::platform
