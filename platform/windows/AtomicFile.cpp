#include "platform/AtomicFile.h"

#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/windows/Wide.h"

namespace zarven::platform {

int FileOps::Open(const char* path, int flags, mode_t mode) {
  const std::wstring name = Wide(path);
  const int fd = ::_wopen(name.c_str(), flags | _O_BINARY, mode & (_S_IREAD | _S_IWRITE));
  // Windows opens no folder as a file: said as such, where POSIX would open it and the caller
  // finds it a folder.
  if (fd < 0 && errno == EACCES) {
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errno = EISDIR;
  }
  return fd;
}

int FileOps::MakeTemp(char* pattern) {
  const std::size_t length = std::strlen(pattern);
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return -1;
  }
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long long seed = ::GetTickCount64() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20);
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = length - 6; i < length; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      pattern[i] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    const int fd =
        ::_wopen(Wide(pattern).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

ssize_t FileOps::Read(int fd, void* data, std::size_t size) {
  return ::_read(fd, data, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}

ssize_t FileOps::Write(int fd, const void* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}

int FileOps::Fstat(int fd, struct stat* status) { return ::fstat(fd, status); }

// flock(2)'s operations as a Windows lock on the whole file, which another process holding it
// cannot get past: LockFileEx, released with the handle.
int FileOps::Lock(int fd, int operation) {
  const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED whole{};
  BOOL done = FALSE;
  if ((operation & LOCK_UN) != 0) {
    done = ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  } else {
    DWORD flags = (operation & LOCK_EX) != 0 ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if ((operation & LOCK_NB) != 0) flags |= LOCKFILE_FAIL_IMMEDIATELY;
    done = ::LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole);
  }
  if (done) return 0;
  errno = ErrnoOf(::GetLastError());
  return -1;
}

int FileOps::Fsync(int fd) {
  const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (file != INVALID_HANDLE_VALUE && ::FlushFileBuffers(file)) return 0;
  errno = file == INVALID_HANDLE_VALUE ? EBADF : ErrnoOf(::GetLastError());
  return -1;
}

int FileOps::Close(int fd) { return ::_close(fd); }

// Replaces `to` in one step, and returns only once the new name is on the disk.
int FileOps::Rename(const char* from, const char* to) {
  if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  errno = ErrnoOf(::GetLastError());
  return -1;
}

int FileOps::Unlink(const char* path) { return ::_wunlink(Wide(path).c_str()); }

FileOps& SystemFileOps() {
  static FileOps ops;
  return ops;
}

// The rename itself is durable already (Rename writes through).
void SyncFolderOf(const std::string& /*path*/, FileOps& /*ops*/) {}

}  // namespace zarven::platform
