#pragma once
// How the readers of this library fail. Each one throws std::runtime_error whose message
// starts with the file's name and a colon ("terrain.bmp: bitmap is truncated"), so that the
// start-up error box tells the player which file is at fault; a file that does not exist or
// cannot be opened throws FileNotFound, so that a caller can tell "missing" from "damaged".
// The readers of bytes already in memory take the name to report with them.
#include <stdexcept>
#include <string>

namespace zarven::formats {

// The file does not exist or cannot be opened.
struct FileNotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The error for the file `name`: "<name>: <what>".
inline std::runtime_error FileError(const std::string& name, const std::string& what) {
  return std::runtime_error(name + ": " + what);
}

}  // namespace zarven::formats
