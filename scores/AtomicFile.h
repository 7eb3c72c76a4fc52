#pragma once
// Replacing a file's whole content so that a crash or power loss at any moment leaves either
// the old content or the new one under its name, never a mix or a truncated file.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zarven::scores {

// The system calls an atomic replace makes, one virtual each, so that tests can make any
// single step fail (or stop dead, as a crash would) and check what is left on disk.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
};

// The real calls.
FileOps& SystemFileOps();

// Writes `bytes` to a new file beside `path`, flushes it to the disk, then renames it over
// `path` and syncs the folder. The existing file is never opened for writing, so a failure
// at any step leaves it as it was; the temporary file is removed again on failure.
// Returns an empty text on success, otherwise what failed, naming the file and the reason.
std::string ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                  FileOps& ops = SystemFileOps());

}  // namespace zarven::scores
