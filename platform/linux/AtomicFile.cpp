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

// Makes the rename of a file in that folder durable. The new content is complete under its name
// whatever happens here, so a failure (some file systems refuse to sync a folder) changes
// nothing.
void SyncFolderOf(const std::string& path, FileOps& ops) {
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int dirFd = ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd >= 0) {
    ops.Fsync(dirFd);
    ops.Close(dirFd);
  }
}

}  // namespace zarven::platform
