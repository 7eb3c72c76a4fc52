#pragma once
// Small MIDI and WAV files built in memory for the audio tests, and damaged soundfonts.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Portable.h"

namespace zarven::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes BigEndian(std::uint32_t value, int count) {
  Bytes out;
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}

inline Bytes LittleEndian(std::uint32_t value, int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}

inline Bytes VarLength(std::uint32_t value) {
  Bytes out{static_cast<std::uint8_t>(value & 0x7F)};
  while ((value >>= 7) != 0) out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  return out;
}

// One track event: delta time, then the event's bytes.
inline Bytes Event(std::uint32_t delta, Bytes bytes) { return Cat({VarLength(delta), bytes}); }
inline Bytes Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
  return Event(delta, Cat({{0xFF, 0x51, 0x03}, BigEndian(microsecondsPerQuarter, 3)}));
}
inline Bytes EndOfTrack(std::uint32_t delta) { return Event(delta, {0xFF, 0x2F, 0x00}); }

inline Bytes Chunk(const char (&id)[5], const Bytes& body) {
  return Cat({Bytes(id, id + 4), BigEndian(static_cast<std::uint32_t>(body.size()), 4), body});
}
inline Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
  return Chunk("MThd", Cat({BigEndian(format, 2), BigEndian(tracks, 2), BigEndian(division, 2)}));
}
inline Bytes MidiFile(std::uint16_t division, std::initializer_list<Bytes> trackBodies) {
  Bytes out = Header(trackBodies.size() > 1 ? 1 : 0, static_cast<std::uint16_t>(trackBodies.size()), division);
  for (const Bytes& body : trackBodies) out = Cat({out, Chunk("MTrk", body)});
  return out;
}

// A piano note held for `quarters` quarter notes at `microsecondsPerQuarter`, loud enough
// to be found in the output.
inline Bytes ShortPiece(std::uint32_t microsecondsPerQuarter, std::uint32_t quarters) {
  return MidiFile(480, {Cat({Tempo(0, microsecondsPerQuarter), Event(0, {0xC0, 0x00}), Event(0, {0x90, 60, 120}),
                             Event(480 * quarters, {0x80, 60, 64}), EndOfTrack(0)})});
}

// 16-bit PCM stereo at 44100 Hz: a square wave of the given amplitude, so the mixer plays
// it without resampling and its samples stay at exactly +/- amplitude.
inline Bytes SquareWave(double seconds, std::int16_t amplitude) {
  const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 44100);
  Bytes data;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::int16_t v = ((i / 50) % 2 == 0) ? amplitude : static_cast<std::int16_t>(-amplitude);
    const Bytes sample = LittleEndian(static_cast<std::uint16_t>(v), 2);
    for (int channel = 0; channel < 2; ++channel) data.insert(data.end(), sample.begin(), sample.end());
  }
  const Bytes format = Cat({LittleEndian(1, 2), LittleEndian(2, 2), LittleEndian(44100, 4), LittleEndian(44100 * 4, 4),
                            LittleEndian(4, 2), LittleEndian(16, 2)});
  const Bytes body = Cat({Bytes{'W', 'A', 'V', 'E'}, Bytes{'f', 'm', 't', ' '}, LittleEndian(16, 4), format,
                          Bytes{'d', 'a', 't', 'a'}, LittleEndian(static_cast<std::uint32_t>(data.size()), 4), data});
  return Cat({Bytes{'R', 'I', 'F', 'F'}, LittleEndian(static_cast<std::uint32_t>(body.size()), 4), body});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder of this run's own, removed with the object: another build's tests may be
// writing their files at the same time.
class ScratchFolder {
 public:
  ScratchFolder() { path_ = MakeTempFolder("zarven-soundfonts-").string(); }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Writes the file `name` in the folder; returns its path.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    WriteFile(path_ + "/" + name, bytes);
    return path_ + "/" + name;
  }

 private:
  std::string path_;
};

// The General MIDI soundfont of the package the game needs.
inline const std::string kTimGmSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Soundfonts made from kTimGmSoundFont, written into a folder: a whole copy, its first half,
// one with noise over its first lists, and one that is a line of text.
struct SampleSoundFonts {
  std::string good, cut, garbled, text;
};

inline SampleSoundFonts WriteSampleSoundFonts(const ScratchFolder& folder) {
  std::ifstream in(kTimGmSoundFont, std::ios::binary);
  const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Bytes noise = bytes;
  for (std::size_t i = 12; i < 400 && i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7);
  return {folder.Write("good.sf2", bytes),
          folder.Write("cut.sf2", Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))),
          folder.Write("garbled.sf2", noise), folder.Write("text.sf2", {'h', 'e', 'l', 'l', 'o', '\n'})};
}

}  // namespace zarven::testing
