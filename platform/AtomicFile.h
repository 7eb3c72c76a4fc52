#pragma once
// The player's files, read and written whole: reading only a regular file, and replacing a
// file's whole content so that a crash or power loss at any moment leaves either the old
// content or the new one under its name, never a mix or a truncated file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#ifdef _WIN32
// The names of the POSIX flags and lock operations that the callers pass, for Windows' C
// runtime: its files are opened in binary and never inherited by a program started from here;
// the flags that only matter for terminals and pipes mean nothing for the files opened here.
// FileOps::Lock takes the lock operations of flock(2) and makes a Windows file lock of them.
#define O_CLOEXEC _O_NOINHERIT
#define O_NONBLOCK 0
#define O_NOCTTY 0
#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8
#else
#include <sys/file.h>
#endif

namespace zarven::platform {

// A file operation that failed; what() says which step and why, in words.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system calls the high-score file's reader and writer make, one virtual each, so that
// tests can make any single step fail (or stop dead, as a crash would) and check what is left
// on disk.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // Paths are UTF-8 on every system. Where the system opens no folder, a folder fails with
  // EISDIR.
  virtual int Open(const char* path, int flags, mode_t mode);
  // Creates a new file from `pattern` (ending in "XXXXXX", replaced in place by a name no
  // other file has), with the permissions a newly created file gets (0666 less the umask).
  virtual int MakeTemp(char* pattern);
  virtual ssize_t Read(int fd, void* data, std::size_t size);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Fstat(int fd, struct stat* status);
  virtual int Lock(int fd, int operation);  // flock(2)
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
};

// The real calls.
FileOps& SystemFileOps();

// What ReadRegularFile found.
struct FileRead {
  enum class State {
    Read,        // `bytes` holds the file (up to the limit)
    Missing,     // there is no such file
    Unreadable,  // it is there but could not be read, or is no regular file (a folder, a FIFO...)
  };
  State state = State::Missing;
  std::string bytes;    // what was read; when reading failed part-way, what arrived before
  std::string reason;   // for Unreadable: why, in words
  bool larger = false;  // Read: the file goes on past the limit
};

// Reads up to `limit` bytes of the file at `path` (UTF-8). The file is opened without
// blocking, so a FIFO or a device of that name never holds the game up, and only a regular
// file is read.
FileRead ReadRegularFile(const std::string& path, std::size_t limit, FileOps& ops = SystemFileOps());

// The suffix of the temporary files beside `path`; it is followed by six characters.
// Makes the renaming of `path` into place durable, as far as the system needs more than the
// rename for that (each system's file does this).
void SyncFolderOf(const std::string& path, FileOps& ops);

inline std::string TemporarySuffix() { return ".tmp."; }

// Writes `bytes` to a new file of a unique name beside `path` (path + ".tmp." + six
// characters), flushes it to the disk, then renames it over `path` and syncs the folder. The
// existing file is never opened for writing, so a failure at any step leaves it as it was;
// the temporary file is removed again on failure.
// A step that fails throws FileError saying which step failed and why, in words.
void ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           FileOps& ops = SystemFileOps());

}  // namespace zarven::platform
