#include "platform/SystemKeyboard.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/keysym.h>

#include <memory>

namespace zarven::platform {
namespace {

// A connection of its own to the X server, so that the dialogs' and SDL's event queues are
// left alone.
class XKeyboard {
 public:
  XKeyboard() : display_(XOpenDisplay(nullptr)) {
    if (display_ != nullptr) escape_ = XKeysymToKeycode(display_, XK_Escape);
  }
  ~XKeyboard() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  bool EscapeHeld() {
    if (display_ == nullptr || escape_ == 0) return false;
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    return (keys[escape_ / 8] & (1 << (escape_ % 8))) != 0;
  }

  // Whether the focus lies on one of the dialog windows (FLTK's) this program shows. Window
  // managers, weston's included, give the focus to the client's own window, not its frame.
  bool OwnDialogFocused() {
    if (display_ == nullptr || Fl::first_window() == nullptr) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
      if (focus != 0 && fl_xid(w) == focus) return true;
    return false;
  }

 private:
  ::Display* display_;
  unsigned escape_ = 0;
};

}  // namespace

EscapeKey::Display DisplayKeyboard() {
  auto x = std::make_shared<XKeyboard>();
  return EscapeKey::Display{[x] { return x->OwnDialogFocused(); }, [x] { return x->EscapeHeld(); }};
}

}  // namespace zarven::platform
