/*
 * Reads and writes 8-bit RGB PNG pictures through libpng for the rendering tests. ReadPng uses
 * libpng's simplified API and has it convert any stored colour type to three channels. WritePng
 * checks the pixel count, builds one row pointer per line and writes with the classic API, which
 * reports errors by jumping back to setjmp. Both throw runtime_error with the file name.
 */
#include "tests/gl/PngFile.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace zarven::testing {

platform::Image ReadPng(const std::string& fileName) {
  png_image png{};
  // The simplified API needs the version set before begin_read.
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, fileName.c_str()) == 0)
    throw std::runtime_error(fileName + ": " + png.message);
  // Setting the format after the header read makes libpng convert on finish: a 4×2 picture gives
  // PNG_IMAGE_SIZE 4·2·3 = 24 bytes.
  png.format = PNG_FORMAT_RGB;
  platform::Image image{static_cast<int>(png.width), static_cast<int>(png.height), 3, {}};
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  // A stride of 0 means tightly packed rows of width·3 bytes. The message is copied before
  // png_image_free releases the reader.
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    const std::string message = png.message;
    png_image_free(&png);
    throw std::runtime_error(fileName + ": " + message);
  }
  return image;
}

// Written with the strongest compression: the reference pictures live in the repository.
void WritePng(const std::string& fileName, const platform::Image& image) {
  // The buffer must hold exactly width·height·3 bytes: 12 for a 2×2 picture.
  if (image.channels != 3 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
    throw std::invalid_argument(fileName + ": not an RGB picture");
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error(fileName + ": cannot be written");
  std::vector<png_bytep> rows;
  const size_t rowBytes = static_cast<size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y)
    rows.push_back(const_cast<png_bytep>(image.pixels.data()) + static_cast<size_t>(y) * rowBytes);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // volatile keeps the flag's value dependable after libpng's longjmp returns to setjmp.
  volatile bool written = false;
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {  // libpng jumps back here on an error
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    written = true;
  }
  // Cleanup and fclose run on the failure path too. A failed close counts as a failed write, since
  // buffered bytes may not have reached the file.
  png_destroy_write_struct(&png, &info);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw std::runtime_error(fileName + ": cannot be written");
}

}  // namespace zarven::testing
