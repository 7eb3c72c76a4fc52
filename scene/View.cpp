/*
 * Finds a material by exact name; the first match in the list wins.
 */
#include "scene/View.h"

namespace zarven::scene {

MaterialEntry* MaterialLibrary::ByName(const std::string& name) {
  for (auto& m : Materials)
    if (m.Name == name) return &m;
  return nullptr;
}

}  // namespace zarven::scene
