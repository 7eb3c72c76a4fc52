#pragma once
// Writing the high-score table back to its file, so that scores outlast the run, without
// losing what other copies of the game have written meanwhile.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "scores/HiscoreTable.h"

namespace zarven::scores {

// A finished game's score that the table on screen holds and the file does not yet.
struct UnsavedScore {
  std::int32_t score = 0;
  std::string playerName;  // as typed; entered upper-cased like every name
};

// The lock file beside the table's file, held only while a save runs.
inline std::string LockFileName(const std::string& fileName) { return fileName + ".lock"; }

// How long a save waits for another copy of the game to finish its own.
inline constexpr int kLockWaitMilliseconds = 10000;

// Under an exclusive lock on LockFileName(fileName): reads the table as the file holds it at
// this moment, enters every score of `unsaved` (oldest first) by InsertHiscore's rules, writes
// the result atomically (ReplaceFileAtomically) and releases the lock. So copies of the game
// that end games in any order keep each other's entries.
// On success `hiscores` becomes the table as saved and `unsaved` is emptied. Otherwise the
// result holds the message for the player, naming the file and the reason;
// the file, `hiscores` and `unsaved` stay as they were, so the next save writes the scores
// too. A file that exists but cannot be read, or is not a regular file, is never written
// over. While the lock is taken by another copy, `keepWaiting` (when given) is asked every
// few milliseconds whether to go on waiting.
// What a save did: saved, or not and why (the message for the error box).
struct SaveResult {
  bool saved = true;
  std::string message;
};

SaveResult SaveHiscores(HiscoreTable& hiscores, std::vector<UnsavedScore>& unsaved,
                        const std::string& fileName = kHiscoreFileName,
                        platform::FileOps& ops = platform::SystemFileOps(),
                        const std::function<bool()>& keepWaiting = {});

}  // namespace zarven::scores
