// libFuzzer target: the JPEG reader. Any input must give a picture or a
// std::runtime_error; a crash, an exit, a sanitizer report or another exception is a fault.
#include "formats/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto img = zarven::formats::DecodeJpeg({data, size}, "fuzz.jpg");
    if (img.pixels.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) *
                                 static_cast<std::size_t>(img.channels))
      __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
