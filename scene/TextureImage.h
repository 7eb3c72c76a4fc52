#pragma once
// The picture of a material's texture, as a material library entry holds it.
#include <cstdint>
#include <string>

#include "formats/ImageFile.h"

namespace zarven::scene {

class TextureImage {
 public:
  // Reads a ".bmp" or ".jpg" file into the image. A file that cannot be opened empties the
  // image and raises exactly "Could not open file: <fileName>"; a damaged one raises the
  // reader's error (which names the file) and leaves the image as it was.
  void LoadFromFile(const std::string& fileName);
  void Assign(formats::Image image);
  void Clear() { Assign({}); }

  const formats::Image& Picture() const { return image_; }
  bool Empty() const { return image_.empty(); }
  // A number no other change has had, process-wide, so a renderer can tell whether the texture
  // it made from the image is still current. 0 until the first change.
  std::uint64_t Version() const { return version_; }

 private:
  formats::Image image_;
  std::uint64_t version_ = 0;
};

}  // namespace zarven::scene
