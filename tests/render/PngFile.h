#pragma once
// Reading (libpng) and writing 8-bit RGB pictures as PNG files, for the picture guard's
// reference pictures and for what it writes when a picture differs.
#include <string>

#include "formats/ImageFile.h"

namespace zarven::testing {

// Throws std::runtime_error naming the file when it cannot be read or is not a PNG picture.
formats::Image ReadPng(const std::string& fileName);

// `image` must have 3 channels. Throws std::runtime_error naming the file on failure.
void WritePng(const std::string& fileName, const formats::Image& image);

}  // namespace zarven::testing
