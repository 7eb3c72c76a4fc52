#include "platform/ErrorLog.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "lang/Tr.h"
#include "platform/windows/Wide.h"

// The error output becomes a pipe, and a thread copies what comes through it to the error
// output as it was (a console, or what started the program) and to the file. A program
// started without an error output (from the Start menu: Windows gives a windowed program
// none) writes its error output to the file directly.

namespace zarven::platform {
namespace {

std::thread g_copier;

void WriteAll(int& fd, const char* data, std::size_t size) {
  while (fd >= 0 && size > 0) {
    const int written = ::_write(fd, data, static_cast<unsigned>(size));
    if (written <= 0) {
      fd = -1;  // gone (a closed console, a full disk): the other output goes on
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void Copy(int input, int terminal, int log, const std::string& logFailed) {
  char buffer[4096];
  for (;;) {
    const int got = ::_read(input, buffer, sizeof buffer);
    if (got <= 0) break;  // no writer left
    WriteAll(terminal, buffer, static_cast<std::size_t>(got));
    const bool logging = log >= 0;
    WriteAll(log, buffer, static_cast<std::size_t>(got));
    if (logging && log < 0) WriteAll(terminal, logFailed.data(), logFailed.size());
  }
  ::_close(input);
  if (log >= 0) ::_close(log);
}

std::string Why(const char* sentence, const std::string& file, int error) {
  return lang::Fill(sentence, {file, std::strerror(error)});
}

}  // namespace

ErrorLog::ErrorLog(const std::string& file, const std::string& title) {
  // The previous run's log is kept; a folder of that name is left alone, and then opening the
  // file below says why there is no log.
  const std::string old = file + ".old";
  const DWORD attributes = ::GetFileAttributesW(Wide(file.c_str()).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
      !::MoveFileExW(Wide(file.c_str()).c_str(), Wide(old.c_str()).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    // TRANSLATORS: the file's path and the system's reason
    problem_ = Why(lang::Tr("cannot keep the previous log as %s: %s"), old, ErrnoOf(::GetLastError()));
    return;
  }
  const int log = ::_wopen(Wide(file.c_str()).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                           _S_IREAD | _S_IWRITE);
  if (log < 0) {
    // TRANSLATORS: the file's path and the system's reason
    problem_ = Why(lang::Tr("cannot write the log %s: %s"), file, errno);
    return;
  }
  std::fflush(stderr);
  const auto output = reinterpret_cast<HANDLE>(::_get_osfhandle(2));
  if (output == INVALID_HANDLE_VALUE || output == nullptr) {
    // No error output: the file is the error output.
    ::_close(log);
    if (::_wfreopen(Wide(file.c_str()).c_str(), L"ab", stderr) == nullptr) {
      problem_ = Why(lang::Tr("cannot start the log %s: %s"), file, errno);
      return;
    }
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return;
  }
  int data[2] = {-1, -1};
  terminal_ = ::_dup(2);
  if (terminal_ < 0 || ::_pipe(data, 4096, _O_BINARY | _O_NOINHERIT) != 0) {
    problem_ = Why(lang::Tr("cannot start the log %s: %s"), file, errno);
    for (const int fd : {log, data[0], data[1], terminal_})
      if (fd >= 0) ::_close(fd);
    terminal_ = -1;
    return;
  }
  const std::string logFailed = LogFailedLine(title, file);
  const int terminal = ::_dup(terminal_);
  g_copier = std::thread(Copy, data[0], terminal, log, logFailed);
  ::_dup2(data[1], 2);
  ::_close(data[1]);
  Started();
}

void ErrorLog::StopCopier() {
  ::_dup2(terminal_, 2);  // the pipe's last writer closes: the copier takes the rest and ends
  ::_close(terminal_);
  terminal_ = -1;
  if (g_copier.joinable()) g_copier.join();
}

}  // namespace zarven::platform
