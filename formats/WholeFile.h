#pragma once
// A whole file read into memory.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/FileError.h"

namespace zarven::formats {

// The file's bytes. Throws FileNotFound when it cannot be opened, and std::runtime_error
// naming it when it cannot be read or is larger than 512 MiB (see FileError.h).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

}  // namespace zarven::formats
