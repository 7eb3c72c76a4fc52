#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal) ask the program to
// end. The handler only notes the request; the event loop, the name dialog's loop and an open
// error box each see it within moments and let the program end the normal way, through
// Stop. A second such signal ends the program at once.
namespace zarven::platform {

// Installs the handlers (once; later calls do nothing).
void CatchEndSignals();

// Whether one of those signals has arrived.
bool EndRequested();

// A descriptor that becomes readable when one has arrived, for loops that wait on
// descriptors (FLTK's); -1 before CatchEndSignals.
int EndRequestedFd();

}  // namespace zarven::platform
