#include "scores/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarven::scores {

int FileOps::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::Fsync(int fd) { return ::fsync(fd); }
int FileOps::Close(int fd) { return ::close(fd); }
int FileOps::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::Unlink(const char* path) { return ::unlink(path); }

FileOps& SystemFileOps() {
  static FileOps ops;
  return ops;
}

namespace {

std::string Failure(const char* what, const std::string& file, int error) {
  return std::string(what) + " " + file + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, FileOps& ops) {
  // Same folder, so the rename never crosses file systems. The process id keeps two running
  // copies of the program apart; a file under our own id can only be left over from a crash.
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = ops.Open(temp.c_str(), flags, 0666);
  if (fd < 0 && errno == EEXIST) {
    ops.Unlink(temp.c_str());
    fd = ops.Open(temp.c_str(), flags, 0666);
  }
  if (fd < 0) return Failure("cannot create", temp, errno);

  auto abandon = [&](const char* what, int error, bool open) {
    if (open) ops.Close(fd);
    ops.Unlink(temp.c_str());
    return Failure(what, temp, error);
  };

  std::span<const std::uint8_t> rest = bytes;
  while (!rest.empty()) {
    const ssize_t written = ops.Write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return abandon("cannot write", errno, true);
    if (written == 0) return abandon("cannot write", ENOSPC, true);
    rest = rest.subspan(static_cast<std::size_t>(written));
  }
  if (ops.Fsync(fd) != 0) return abandon("cannot flush", errno, true);
  if (ops.Close(fd) != 0) return abandon("cannot close", errno, false);
  if (ops.Rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ops.Unlink(temp.c_str());
    return Failure("cannot rename", temp, error) + " (to " + path + ")";
  }

  // Make the rename itself durable. The new content is complete under its name whatever
  // happens here, so a failure (some file systems refuse to sync a folder) changes nothing.
  const std::string folder = FolderOf(path);
  const int dirFd = ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd >= 0) {
    ops.Fsync(dirFd);
    ops.Close(dirFd);
  }
  return {};
}

}  // namespace zarven::scores
