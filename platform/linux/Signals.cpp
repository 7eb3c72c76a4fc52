#include "platform/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace zarven::platform {
namespace {

std::atomic<bool> g_requested{false};
int g_pipe[2] = {-1, -1};

extern "C" void NoteEndSignal(int) {
  const int saved = errno;
  g_requested.store(true);
  if (g_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_pipe[1], &byte, 1);  // full pipe: already readable
  }
  errno = saved;
}

}  // namespace

void CatchEndSignals() {
  if (g_pipe[0] >= 0) return;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // Restarted system calls, so that nothing else in the program sees an interruption; and
  // the default action back for a second signal, should the program not end on the first.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool EndRequested() { return g_requested.load(); }

int EndRequestedFd() { return g_pipe[0]; }

}  // namespace zarven::platform
