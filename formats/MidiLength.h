#pragma once
// Playing time of a Standard MIDI File, read from its own events and tempo map.
#include <cstdint>
#include <optional>
#include <span>

namespace zarven::formats {

// Seconds from the first tick to the last event of the longest track (its end-of-track
// marker included), converted through the file's tempo changes. Empty when the bytes are
// not a well-formed MIDI file; never reads outside the given bytes.
std::optional<double> MidiLengthSeconds(std::span<const std::uint8_t> file);

}  // namespace zarven::formats
