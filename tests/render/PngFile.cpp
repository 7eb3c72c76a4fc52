/*
 * Reads any PNG into an 8-bit, 3-channel formats::Image through libpng's simplified API, and
 * writes a 3-channel image by encoding it with formats::EncodePng and saving the bytes. Every
 * failure becomes an exception that names the file.
 */
#include "tests/render/PngFile.h"

#include <png.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "formats/PictureWriters.h"

namespace zarven::testing {

formats::Image ReadPng(const std::string& fileName) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, fileName.c_str()) == 0)
    throw std::runtime_error(fileName + ": " + png.message);
  // Asking for RGB makes libpng convert the stored format, so the buffer is width × height × 3
  // bytes. For example, 4 × 2 gives 24 bytes.
  png.format = PNG_FORMAT_RGB;
  formats::Image image{static_cast<int>(png.width), static_cast<int>(png.height), 3, {}};
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means rows are packed one after another, top row first.
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    const std::string message = png.message;
    png_image_free(&png);
    throw std::runtime_error(fileName + ": " + message);
  }
  return image;
}

// The reference pictures live in the repository: written with the strongest compression.
void WritePng(const std::string& fileName, const formats::Image& image) {
  // EncodePng is always given 3 channels, so any other channel count is refused.
  if (image.channels != 3) throw std::invalid_argument(fileName + ": not an RGB picture");
  const std::vector<std::uint8_t> bytes = formats::EncodePng(image.width, image.height, 3, image.pixels);
  std::ofstream file(fileName, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream's failbit stays set after a failed open or write, so this single check covers both.
  if (!file.flush()) throw std::runtime_error(fileName + ": cannot be written");
}

}  // namespace zarven::testing
