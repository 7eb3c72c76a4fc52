/* Prints every request a program sends to a window manager to change one of its windows'
 * _NET_WM_STATE, one line each: "WINDOW add|remove|toggle ATOM [ATOM]", as it arrives. Such
 * requests go to the root window; this watches them without being a window manager itself.
 * It prints "ready" once it is watching. */
#include <X11/Xlib.h>
#include <stdio.h>

static const char* Name(Display* d, long atom) {
  if (atom == 0) return "";
  char* name = XGetAtomName(d, (Atom)atom);
  return name != NULL ? name : "?";
}

int main(void) {
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  printf("ready\n");
  fflush(stdout);
  static const char* const actions[] = {"remove", "add", "toggle"};
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != ClientMessage || e.xclient.message_type != state) continue;
    const long action = e.xclient.data.l[0];
    printf("%lu %s %s %s\n", (unsigned long)e.xclient.window, action >= 0 && action <= 2 ? actions[action] : "?",
           Name(d, e.xclient.data.l[1]), Name(d, e.xclient.data.l[2]));
    fflush(stdout);
  }
}
