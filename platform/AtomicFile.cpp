#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "lang/Tr.h"

namespace zarven::platform {

namespace {

// `what` is a sentence whose placeholder takes the system's reason.
std::string Failure(const char* what, int error) { return lang::Fill(what, {std::strerror(error)}); }

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t limit, FileOps& ops) {
  // TRANSLATORS: why a file cannot be read ("it": the file)
  const auto folder = [] { return FileRead{FileRead::State::Unreadable, {}, lang::Tr("it is a folder")}; };
  const int fd = ops.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    if (errno == EISDIR) return folder();
    return {FileRead::State::Unreadable, {}, std::strerror(errno)};
  }
  FileRead result{FileRead::State::Read, {}, {}};
  struct stat status {};
  if (ops.Fstat(fd, &status) != 0) {
    result = {FileRead::State::Unreadable, {}, std::strerror(errno)};
  } else if (S_ISDIR(status.st_mode)) {
    result = folder();
  } else if (!S_ISREG(status.st_mode)) {
    // TRANSLATORS: why a file cannot be read ("it": the file)
    result = {FileRead::State::Unreadable, {}, lang::Tr("it is not a regular file")};
  } else {
    // One byte past the limit says whether the file goes on.
    char buffer[4096];
    while (result.bytes.size() <= limit) {
      const ssize_t got = ops.Read(fd, buffer, std::min(sizeof buffer, limit + 1 - result.bytes.size()));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {  // what arrived stays
        result.state = FileRead::State::Unreadable;
        result.reason = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (result.bytes.size() > limit) {
      result.bytes.resize(limit);
      result.larger = true;
    }
  }
  ops.Close(fd);
  return result;
}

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
  SyncFolderOf(path, ops);
}

}  // namespace zarven::platform
