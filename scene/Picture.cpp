#include "scene/Picture.h"

#include <utility>

namespace zarven::scene {

void TGLPicture::LoadFromFile(const std::string& fileName) { Assign(platform::LoadImageFile(fileName)); }

void TGLPicture::Assign(platform::Image image) {
  image_ = std::move(image);
  if (OnChange) OnChange();
}

}  // namespace zarven::scene
