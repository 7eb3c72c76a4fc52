#pragma once
// A picture the scene holds: the height source's height map, the font's glyph sheet, a
// material's texture. Loading a file or assigning an image gives it a new version and tells
// its owner, which rebuilds whatever it derives from the picture.
#include <cstdint>
#include <functional>
#include <string>

#include "formats/ImageFile.h"

namespace zarven::scene {

// What loading a file that cannot be opened does to a picture.
enum class MissingFile {
  kKeep,   // the reader's error, which names the file, is raised; the picture stays as it was
  kEmpty,  // the picture is emptied and exactly "Could not open file: <name>" is raised
};

class Picture {
 public:
  explicit Picture(MissingFile missing = MissingFile::kKeep) : missing_(missing) {}

  // Reads a ".bmp" or ".jpg" file. A damaged file raises the reader's error, which names the
  // file, and leaves the picture as it was; a missing one is handled as MissingFile says.
  void LoadFromFile(const std::string& fileName);
  void Assign(formats::Image image);
  void Clear() { Assign({}); }

  const formats::Image& Graphic() const { return image_; }
  bool Empty() const { return image_.empty(); }
  // A number no other change has had, process-wide, so that a renderer can tell whether what
  // it made from the picture is still current. 0 until the first change.
  std::uint64_t Version() const { return version_; }

  // Called after every change of the picture.
  std::function<void()> OnChange;

 private:
  MissingFile missing_;
  formats::Image image_;
  std::uint64_t version_ = 0;
};

}  // namespace zarven::scene
