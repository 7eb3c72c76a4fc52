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

void TGLTextureImage::LoadFromFile(const std::string& fileName) {
  platform::Image loaded;
  try {
    loaded = platform::LoadImageFile(fileName);
  } catch (const platform::FileNotFound&) {
    Clear();
    throw std::runtime_error("Could not open file: " + fileName);
  }
  Assign(std::move(loaded));
}

void TGLTextureImage::Assign(platform::Image image) {
  image_ = std::move(image);
  version_ = NextVersion();
}

}  // namespace zarven::scene
