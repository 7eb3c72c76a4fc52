/*
 * Saves the table by handing its image to ReplaceFileAtomically; an empty error text means
 * success, and any other text is reported.
 */
#include "scores/SaveHiscores.h"

#include <cstdio>

namespace zarven::scores {

bool SaveHiscores(const THiscoreTable& Hiscores, const std::string& fileName, FileOps& ops) {
  const std::string error = ReplaceFileAtomically(fileName, Hiscores.Image(), ops);
  if (error.empty()) return true;
  std::fprintf(stderr, "Zarven 3D: high scores not saved to %s: %s\n", fileName.c_str(), error.c_str());
  return false;
}

}  // namespace zarven::scores
