#pragma once
// Writing the high-score table back to its file, so that scores outlast the run.
#include <string>

#include "scores/AtomicFile.h"
#include "scores/Hiscores.h"

namespace zarven::scores {

// Replaces the file with the table's 252-byte image, atomically (see ReplaceFileAtomically).
// A failure keeps the table in memory and the old file untouched, writes one line naming the
// file and the reason on stderr, and returns false; the game goes on either way.
bool SaveHiscores(const THiscoreTable& Hiscores, const std::string& fileName = kHiscoreFileName,
                  FileOps& ops = SystemFileOps());

}  // namespace zarven::scores
