#pragma once
// Integers stored byte by byte in a fixed order, whatever the machine's own: little-endian in
// bitmaps, 3DS meshes, RIFF files (WAV, SoundFont) and the high-score table; big-endian in MIDI
// files. The reads do not check bounds: each caller has made sure the bytes are there.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zarven::formats {

// The 16 or 32 bits stored least significant byte first at bytes[at].
constexpr std::uint16_t ReadLE16(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
constexpr std::uint32_t ReadLE32(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  return std::uint32_t{ReadLE16(bytes, at)} | std::uint32_t{ReadLE16(bytes, at + 2)} << 16;
}

// All of `bytes`, at most four, as one number stored most significant byte first: MIDI's
// 16-, 24- and 32-bit fields.
constexpr std::uint32_t ReadBE(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (const std::uint8_t b : bytes) value = value << 8 | b;
  return value;
}

// Appends `value` least significant byte first.
inline void AppendLE16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void AppendLE32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  AppendLE16(out, static_cast<std::uint16_t>(value));
  AppendLE16(out, static_cast<std::uint16_t>(value >> 16));
}

// Writes `value` least significant byte first over the first four of `to`.
inline void StoreLE32(std::span<std::uint8_t> to, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) to[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Appends the low 16 or all 32 bits of `value`, most significant byte first.
inline void AppendBE16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}
inline void AppendBE32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  AppendBE16(out, static_cast<std::uint16_t>(value >> 16));
  AppendBE16(out, static_cast<std::uint16_t>(value));
}

}  // namespace zarven::formats
