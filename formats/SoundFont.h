#pragma once
// The SoundFont 2 files the music is synthesized with: whether a file can be used as one.
#include <string>

#include "formats/FileError.h"

namespace zarven::formats {

// Returns when the file at `path` can be used as a soundfont: a SoundFont 2 file whose chunks
// are whole and whose preset data is all there. Only the chunk headers are read, never the
// samples; the file is opened without blocking, so that a FIFO or a device of that name never
// holds the caller up. Throws FileNotFound when it cannot be opened, and otherwise
// std::runtime_error "<path>: <why>", the why in words for the player ("it is cut short").
void CheckSoundFont(const std::string& path);

}  // namespace zarven::formats
