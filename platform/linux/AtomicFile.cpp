#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "lang/Tr.h"

namespace zarven::platform {

namespace {

// The process's umask, read without changing it (umask(2) can only set it).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

}  // namespace

int FileOps::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int FileOps::MakeTemp(char* pattern) {
  const int fd = ::mkostemp(pattern, O_CLOEXEC);
  // mkstemp makes the file private; the table gets the permissions it had when it was
  // created by name.
  if (fd >= 0) ::fchmod(fd, 0666 & ~CurrentUmask());
  return fd;
}

ssize_t FileOps::Read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
ssize_t FileOps::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::Fstat(int fd, struct stat* status) { return ::fstat(fd, status); }
int FileOps::Lock(int fd, int operation) { return ::flock(fd, operation); }
int FileOps::Fsync(int fd) { return ::fsync(fd); }
int FileOps::Close(int fd) { return ::close(fd); }
int FileOps::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::Unlink(const char* path) { return ::unlink(path); }

FileOps& SystemFileOps() {
  static FileOps ops;
  return ops;
}

namespace {

// `what` is a sentence whose placeholder takes the system's reason.
std::string Failure(const char* what, int error) { return lang::Fill(what, {std::strerror(error)}); }

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, FileOps& ops) {
  // Same folder, so the rename never crosses file systems; a unique name, so that no other
  // process (another copy of the game, in this PID namespace or another) writes the same one.
  std::string pattern = path + TemporarySuffix() + "XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ops.MakeTemp(temp.data());
  if (fd < 0) throw FileError(Failure(lang::Tr("cannot create a new file beside it: %s"), errno));

  auto abandon = [&](const char* what, int error, bool open) {
    if (open) ops.Close(fd);
    ops.Unlink(temp.data());
    throw FileError(Failure(what, error));
  };

  std::span<const std::uint8_t> rest = bytes;
  while (!rest.empty()) {
    const ssize_t written = ops.Write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) abandon(lang::Tr("cannot write the new file: %s"), errno, true);
    if (written == 0) abandon(lang::Tr("cannot write the new file: %s"), ENOSPC, true);
    rest = rest.subspan(static_cast<std::size_t>(written));
  }
  if (ops.Fsync(fd) != 0) abandon(lang::Tr("cannot write the new file to the disk: %s"), errno, true);
  if (ops.Close(fd) != 0) abandon(lang::Tr("cannot write the new file to the disk: %s"), errno, false);
  if (ops.Rename(temp.data(), path.c_str()) != 0)
    abandon(lang::Tr("cannot put the new file in its place: %s"), errno, false);

  // Make the rename itself durable. The new content is complete under its name whatever
  // happens here, so a failure (some file systems refuse to sync a folder) changes nothing.
  const std::string folder = FolderOf(path);
  const int dirFd = ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd >= 0) {
    ops.Fsync(dirFd);
    ops.Close(dirFd);
  }
}

}  // namespace zarven::platform
