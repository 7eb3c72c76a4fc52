#pragma once
// Picture readers for the program's data files: Windows bitmaps (through SDL2) and JPEG
// images (through libjpeg). They fail as every reader of this library does (FileError.h).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/FileError.h"

namespace zarven::formats {

// Decoded picture, rows from top to bottom, tightly packed.
// channels: 1 grey, 3 RGB, 4 RGBA.
struct Image {
  int width = 0, height = 0;
  int channels = 0;
  std::vector<std::uint8_t> pixels;
  bool empty() const { return width == 0 || height == 0 || pixels.empty(); }
};

// Largest picture accepted: bounds the memory any input can make us allocate.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;  // 8192 x 8192

// Reads a picture chosen by the extension, ignoring case: ".bmp", ".jpg" or ".jpeg".
Image LoadImageFile(const std::string& path);

// Windows bitmap: 1-, 4-, 8-bit paletted, 16-, 24- and 32-bit. A paletted picture whose
// pixels use only grey palette entries comes back with 1 channel (its grey levels); a
// 32-bit picture with 4 channels (RGBA); every other one with 3 (RGB).
Image DecodeBmp(std::span<const std::uint8_t> data, const std::string& name);

// JPEG: a grey image comes back with 1 channel, a colour image with 3 (RGB); so does a CMYK
// or YCCK one, as photo tools write them for print, its inks turned into RGB. Warnings of
// the decoder (a truncated or damaged file) count as errors: a half-decoded texture is
// never shown. Messages are the decoder's own text after the name.
Image DecodeJpeg(std::span<const std::uint8_t> data, const std::string& name);

}  // namespace zarven::formats
