// libFuzzer target: the 3DS mesh reader and the drawing arrays built from what it returns.
// Any input must give meshes or a std::runtime_error.
#include "formats/Mesh3ds.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto mesh = zarven::formats::Decode3ds({data, size}, "fuzz.3ds");
    const auto draw = zarven::formats::BuildDrawMesh(mesh);
    for (std::uint32_t i : draw.indices)
      if (i >= draw.positions.size()) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
