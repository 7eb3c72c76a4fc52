#include "scene/Picture.h"

#include <utility>

namespace zarven::scene {

void Picture::LoadFromFile(const std::string& fileName) { Assign(formats::LoadImageFile(fileName)); }

void Picture::Assign(formats::Image image) {
  image_ = std::move(image);
  if (OnChange) OnChange();
}

}  // namespace zarven::scene
