#include "scores/HiscoreFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "lang/Tr.h"
#include "platform/Paths.h"

namespace zarven::scores {
namespace {

// The file's full name, for messages: the game's working folder means nothing to a player.
std::string Shown(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(platform::PathFromUtf8(fileName), error);
  return error ? fileName : platform::Utf8(full.lexically_normal());
}

SaveResult NotSaved(const std::string& fileName, const std::string& why) {
  return {.saved = false,
          // TRANSLATORS: the file's full name and the reason, such as "cannot lock
          // /home/kim/hiscore.lst.lock: Permission denied"
          .message = lang::Fill(lang::Tr("Your high score could not be saved to %s: %s.\nThe score stays in the list "
                                         "while the game runs, and the next high score saves it too."),
                                {Shown(fileName), why})};
}

// Held from construction to destruction: flock on the lock file, which stays in the folder
// (removing it would let two copies lock two different files of the same name).
class SaveLock {
 public:
  SaveLock(const std::string& path, platform::FileOps& ops, const std::function<bool()>& keepWaiting) : ops_(ops) {
    fd_ = ops_.Open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      // TRANSLATORS: the lock file's full name and the system's reason
      error_ = lang::Fill(lang::Tr("cannot create the lock file %s: %s"), {Shown(path), std::strerror(errno)});
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
    while (ops_.Lock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EINTR) continue;
      if (error != EWOULDBLOCK) {
        // TRANSLATORS: the lock file's full name and the system's reason
        error_ = lang::Fill(lang::Tr("cannot lock %s: %s"), {Shown(path), std::strerror(error)});
        break;
      }
      if ((keepWaiting && !keepWaiting()) || std::chrono::steady_clock::now() > deadline) {
        // TRANSLATORS: the lock file's full name
        error_ = lang::Fill(lang::Tr("another copy of the game kept %s locked"), {Shown(path)});
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!error_.empty()) {
      ops_.Close(fd_);
      fd_ = -1;
    }
  }
  ~SaveLock() {
    if (fd_ >= 0) ops_.Close(fd_);  // closing releases the lock
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  const std::string& Error() const { return error_; }

 private:
  platform::FileOps& ops_;
  int fd_ = -1;
  std::string error_;
};

// Temporary files of the table that a save cut short (a crash, a power loss) left behind.
// Saves write them only while they hold the lock, so while we hold it every one is litter.
void RemoveLeftovers(const std::string& fileName, platform::FileOps& ops) {
  const auto slash = fileName.find_last_of(platform::kPathSeparators);
  const std::string folder = slash == std::string::npos ? "." : fileName.substr(0, slash + 1);
  const std::string prefix = fileName.substr(slash == std::string::npos ? 0 : slash + 1) + platform::TemporarySuffix();
  std::error_code error;
  for (std::filesystem::directory_iterator entry(platform::PathFromUtf8(folder), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = platform::Utf8(entry->path().filename());
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
      ops.Unlink((slash == std::string::npos ? name : folder + name).c_str());
  }
}

}  // namespace

SaveResult SaveHiscores(HiscoreTable& hiscores, std::vector<UnsavedScore>& unsaved, const std::string& fileName,
                        platform::FileOps& ops, const std::function<bool()>& keepWaiting) {
  const SaveLock lock(LockFileName(fileName), ops, keepWaiting);
  if (!lock.Error().empty()) return NotSaved(fileName, lock.Error());
  RemoveLeftovers(fileName, ops);

  HiscoreTable onDisk{};
  SetDefaultHiscores(onDisk);
  const HiscoreFileRead read = ReadHiscoreFile(onDisk, fileName, ops);
  if (read.state == HiscoreFileRead::State::Unreadable) {
    return {.saved = false,
            // TRANSLATORS: the file's full name and the reason, such as "it is a folder"
            .message = lang::Fill(lang::Tr("The high-score file %s could not be read (%s), so it is left as it is and "
                                           "your high score is not saved in it.\nThe score stays in the list while "
                                           "the game runs, and the next high score saves it too."),
                                  {Shown(fileName), read.reason})};
  }

  bool changed = false;
  for (const UnsavedScore& entry : unsaved) changed = EnterHiscore(onDisk, entry.score, entry.playerName) || changed;
  if (changed) {
    try {
      platform::ReplaceFileAtomically(fileName, onDisk.Image(), ops);
    } catch (const platform::FileError& e) {
      return NotSaved(fileName, e.what());
    }
  }
  hiscores = onDisk;
  unsaved.clear();
  return {};
}

}  // namespace zarven::scores
