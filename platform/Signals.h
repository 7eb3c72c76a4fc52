#pragma once
// A logout, a shutdown or Ctrl+C in a terminal asks the program to end: on Linux SIGTERM,
// SIGHUP and SIGINT, on Windows the end of the session and the console's events. The handler
// only notes the request; the event loop, the name dialog's loop and an open error box each
// see it within moments and let the program end the normal way, through Stop. On Linux a
// second such signal ends the program at once.
namespace zarven::platform {

// Installs the handlers (once; later calls do nothing).
void CatchEndSignals();

// Whether such a request has arrived.
bool EndRequested();

// A descriptor that becomes readable when one has arrived, for loops that wait on
// descriptors (FLTK's); -1 before CatchEndSignals.
int EndRequestedFd();

}  // namespace zarven::platform
