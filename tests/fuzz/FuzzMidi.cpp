// Fuzz target: the MIDI length reader must accept or refuse any bytes without reading
// outside them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/MidiLength.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)zarven::formats::MidiLengthSeconds(std::span<const std::uint8_t>(data, size));
  return 0;
}
