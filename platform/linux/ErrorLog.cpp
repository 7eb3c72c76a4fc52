#include "platform/ErrorLog.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>  // also program_invocation_short_name
#include <csignal>
#include <cstdio>
#include <cstring>
#include "lang/Tr.h"

// The error output becomes a pipe, and a process of its own copies what comes through it to
// the terminal and to the file. A process rather than a thread: should the program crash, or
// end through _exit() or a signal, the copier still takes everything that was written (the
// last lines are the ones a report needs) and ends when the pipe has no writer left; a thread
// would die with the program, and those lines would reach neither the file nor the terminal.

namespace zarven::platform {
namespace {

void WriteAll(int& fd, const char* data, std::size_t size) {
  while (fd >= 0 && size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      fd = -1;  // gone (a closed terminal, a full disk): the other output goes on
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// What the copier reads from and writes to.
struct CopierFiles {
  int input;     // the pipe that is the program's error output
  int finished;  // the pipe the program closes when it has finished
  int terminal;  // the error output as it was
  int log;       // the log file
};

// The copier, in the child process. Only async-signal-safe calls: the program that forked
// may have had threads. `logFailed` is said on the terminal should the log fail; `name` is
// the copier's process name.
[[noreturn]] void Copy(CopierFiles files, const std::string& logFailed, const char* name) {
  const int input = files.input;
  int terminal = files.terminal;
  int log = files.log;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // It ends when the program has finished, not on the signals that end the program: Ctrl+C
  // reaches both, and the program's last lines are still to come.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::sigaction(signal, &ignore, nullptr);
  ::prctl(PR_SET_NAME, name, 0, 0, 0);
  // Nothing that the program's parent may wait on stays open here (a program started without
  // standard input or output may have been given one of the copier's own files there).
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fd != input && fd != files.finished && fd != terminal && fd != log) ::close(fd);
  }

  char buffer[4096];
  const auto copy = [&](std::size_t size) {
    WriteAll(terminal, buffer, size);
    const bool logging = log >= 0;
    WriteAll(log, buffer, size);
    if (logging && log < 0) WriteAll(terminal, logFailed.data(), logFailed.size());
  };
  pollfd fds[2] = {{input, POLLIN, 0}, {files.finished, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) {
      const ssize_t got = ::read(input, buffer, sizeof buffer);
      if (got > 0) {
        copy(static_cast<std::size_t>(got));
        continue;  // what was written before the program finished comes first
      }
      if (got == 0 || errno != EINTR) break;  // no writer left
      continue;
    }
    if (fds[1].revents != 0) {
      // The program has finished. Whatever it wrote is in the pipe by now, even where another
      // process still holds the pipe open: take it, and end.
      ::fcntl(input, F_SETFL, O_NONBLOCK);
      for (;;) {
        const ssize_t got = ::read(input, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        copy(static_cast<std::size_t>(got));
      }
      break;
    }
  }
  ::_exit(0);
}

// `sentence` with the file and the system's reason for the last failure.
std::string Why(const char* sentence, const std::string& file) {
  return lang::Fill(sentence, {file, std::strerror(errno)});
}

}  // namespace

ErrorLog::ErrorLog(const std::string& file, const std::string& title) {
  // The previous run's log is kept; anything but a file of that name is left alone, and then
  // opening the file below says why there is no log.
  const std::string old = file + ".old";
  struct stat status {};
  if (::lstat(file.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) && ::rename(file.c_str(), old.c_str()) != 0) {
    // TRANSLATORS: the file's path and the system's reason
    problem_ = Why(lang::Tr("cannot keep the previous log as %s: %s"), old);
    return;
  }
  if (::fcntl(STDERR_FILENO, F_GETFD) < 0) {  // started without an error output: as if it went nowhere
    const int nothing = ::open("/dev/null", O_WRONLY);
    if (nothing >= 0 && nothing != STDERR_FILENO) {
      ::dup2(nothing, STDERR_FILENO);
      ::close(nothing);
    }
  }
  const int log = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0600);
  if (log < 0) {
    // TRANSLATORS: the file's path and the system's reason
    problem_ = Why(lang::Tr("cannot write the log %s: %s"), file);
    return;
  }
  int data[2] = {-1, -1}, done[2] = {-1, -1};
  terminal_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (terminal_ < 0 || ::pipe2(data, O_CLOEXEC) != 0 || ::pipe2(done, O_CLOEXEC) != 0) {
    problem_ = Why(lang::Tr("cannot start the log %s: %s"), file);
    for (const int fd : {log, data[0], data[1], done[0], done[1], terminal_})
      if (fd >= 0) ::close(fd);
    terminal_ = -1;
    return;
  }
  const std::string logFailed = LogFailedLine(title, file);
  const std::string name = std::string(program_invocation_short_name).substr(0, 11) + "-log";
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(data[1]);
    ::close(done[1]);
    Copy({.input = data[0], .finished = done[0], .terminal = terminal_, .log = log}, logFailed, name.c_str());
  }
  const int forkError = errno;
  ::close(data[0]);
  ::close(done[0]);
  ::close(log);
  if (pid < 0) {
    errno = forkError;
    problem_ = Why(lang::Tr("cannot start the log %s: %s"), file);
    for (const int fd : {data[1], done[1], terminal_}) ::close(fd);
    terminal_ = -1;
    return;
  }
  ::dup2(data[1], STDERR_FILENO);  // without close-on-exec: programs started from here log too
  ::close(data[1]);
  finished_ = done[1];
  copier_ = pid;
  Started();
}

void ErrorLog::StopCopier() {
  ::dup2(terminal_, STDERR_FILENO);
  ::close(terminal_);
  terminal_ = -1;
  ::close(finished_);
  finished_ = -1;
  while (::waitpid(copier_, nullptr, 0) < 0 && errno == EINTR) {
  }
  copier_ = -1;
}

}  // namespace zarven::platform
