#pragma once
// A picture held by a component (the height source's Picture). Loading a file or assigning an
// image tells the owner, which rebuilds whatever it derives from the picture.
#include <functional>
#include <string>

#include "formats/ImageFile.h"

namespace zarven::scene {

class Picture {
 public:
  // Reads a ".bmp" or ".jpg" file. A missing, unreadable or damaged file raises the reader's
  // error, which names the file; the picture then stays as it was and the owner is not told.
  void LoadFromFile(const std::string& fileName);
  void Assign(formats::Image image);
  const formats::Image& Graphic() const { return image_; }

  // Called after every change of the picture.
  std::function<void()> OnChange;

 private:
  formats::Image image_;
};

}  // namespace zarven::scene
