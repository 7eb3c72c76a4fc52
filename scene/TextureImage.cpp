/*
 * Every change of the picture, whether loaded, assigned or cleared, goes through Assign, which
 * stamps it with the next number of one process-wide atomic counter.
 */
#include "scene/TextureImage.h"

#include <atomic>
#include <stdexcept>
#include <utility>

namespace zarven::scene {
namespace {

std::uint64_t NextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

void TextureImage::LoadFromFile(const std::string& fileName) {
  formats::Image loaded;
  try {
    loaded = formats::LoadImageFile(fileName);
  } catch (const formats::FileNotFound&) {
    // The image is emptied only when the file is missing; any other reader error escapes the try
    // and leaves the old image.
    Clear();
    throw std::runtime_error("Could not open file: " + fileName);
  }
  Assign(std::move(loaded));
}

void TextureImage::Assign(formats::Image image) {
  image_ = std::move(image);
  version_ = NextVersion();
}

}  // namespace zarven::scene
