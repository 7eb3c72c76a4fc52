/*
 * Loads and replaces a picture's image, stamps each change with a fresh version and calls the
 * owner back.
 */
#include "scene/Picture.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "lang/Tr.h"

namespace zarven::scene {
namespace {

std::uint64_t NextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  // Pre-increment makes 1 the first version, so 0 means never changed.
  return ++counter;
}

}  // namespace

void Picture::LoadFromFile(const std::string& fileName) {
  formats::Image loaded;
  try {
    loaded = formats::LoadImageFile(fileName);
  } catch (const formats::FileNotFound&) {
    if (missing_ == MissingFile::kKeep) throw;
    // Clearing is itself a change: it gives a new version and calls OnChange before the error is
    // raised.
    Clear();
    // TRANSLATORS: the file's name
    throw std::runtime_error(lang::Fill(lang::Tr("Could not open file: %s"), {fileName}));
  }
  Assign(std::move(loaded));
}

void Picture::Assign(formats::Image image) {
  image_ = std::move(image);
  version_ = NextVersion();
  if (OnChange) OnChange();
}

}  // namespace zarven::scene
