#pragma once
// Writes meshes as a binary 3DS file: one named object per mesh with its vertex list, face
// list and smoothing groups. No materials or key frames: the game draws the mesh in its own
// material under its own frame.

#include "formats/Mesh3ds.h"

#include <cstdint>
#include <vector>

namespace zarven::formats {

std::vector<std::uint8_t> Encode3ds(const Mesh3ds& file);

}  // namespace zarven::formats
