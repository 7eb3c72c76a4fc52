#include "formats/MidiLength.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "formats/ByteOrder.h"

namespace zarven::formats {
namespace {

// Forward-only reader over a byte range; every read reports whether the bytes were there.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Remaining() const { return bytes_.size() - pos_; }

  bool Byte(std::uint8_t& out) {
    if (pos_ >= bytes_.size()) return false;
    out = bytes_[pos_++];
    return true;
  }

  // A number of `count` bytes (at most four), most significant first.
  bool BigEndian(std::size_t count, std::uint32_t& out) {
    std::span<const std::uint8_t> bytes;
    if (!Take(count, bytes)) return false;
    out = ReadBE(bytes);
    return true;
  }

  // MIDI variable-length quantity: at most four bytes of seven bits each.
  bool VarLength(std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      out = (out << 7) | (b & 0x7Fu);
      if ((b & 0x80u) == 0) return true;
    }
    return false;
  }

  bool Skip(std::size_t count) {
    if (count > Remaining()) return false;
    pos_ += count;
    return true;
  }

  bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
    if (count > Remaining()) return false;
    out = bytes_.subspan(pos_, count);
    pos_ += count;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

struct TempoChange {
  std::uint64_t tick = 0;
  std::uint32_t microsecondsPerQuarter = 0;
};

constexpr std::uint32_t kDefaultTempo = 500000;  // 120 beats a minute

// Number of data bytes that follow a channel message's status byte.
int DataBytes(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0u;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Walks one track's events, collecting its tempo changes and the tick of its last event.
bool ReadTrack(std::span<const std::uint8_t> track, std::vector<TempoChange>& tempos, std::uint64_t& endTick) {
  ByteReader in(track);
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  while (in.Remaining() > 0) {
    std::uint32_t delta = 0;
    if (!in.VarLength(delta)) return false;
    tick += delta;
    std::uint8_t status = 0;
    if (!in.Byte(status)) return false;
    if (status == 0xFF) {
      std::uint8_t type = 0;
      std::uint32_t length = 0;
      if (!in.Byte(type) || !in.VarLength(length)) return false;
      if (type == 0x51) {
        std::uint32_t tempo = 0;
        if (length != 3 || !in.BigEndian(3, tempo)) return false;
        tempos.push_back({tick, tempo});
      } else if (!in.Skip(length)) {
        return false;
      }
      if (type == 0x2F) break;  // end of track: anything after it is not played
    } else if (status == 0xF0 || status == 0xF7) {
      std::uint32_t length = 0;
      if (!in.VarLength(length) || !in.Skip(length)) return false;
    } else if (status >= 0xF0) {
      return false;  // system common and real-time messages do not belong in a file
    } else if (status & 0x80u) {
      running = status;
      if (!in.Skip(static_cast<std::size_t>(DataBytes(status)))) return false;
    } else {
      // running status: this byte is already the first data byte.
      if (running == 0) return false;
      if (!in.Skip(static_cast<std::size_t>(DataBytes(running) - 1))) return false;
    }
  }
  endTick = std::max(endTick, tick);
  return true;
}

double SecondsAtTick(std::uint64_t endTick, std::uint32_t ticksPerQuarter, std::vector<TempoChange> tempos) {
  // Tempo changes of all tracks make one map; at equal ticks the later one in the file wins.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  double microseconds = 0.0;
  std::uint64_t lastTick = 0;
  std::uint32_t tempo = kDefaultTempo;
  for (const TempoChange& change : tempos) {
    if (change.tick >= endTick) break;
    microseconds += static_cast<double>(change.tick - lastTick) * tempo / ticksPerQuarter;
    lastTick = change.tick;
    tempo = change.microsecondsPerQuarter;
  }
  microseconds += static_cast<double>(endTick - lastTick) * tempo / ticksPerQuarter;
  return microseconds / 1e6;
}

}  // namespace

std::optional<double> MidiLengthSeconds(std::span<const std::uint8_t> file) {
  ByteReader in(file);
  std::span<const std::uint8_t> id;
  std::uint32_t headerLength = 0, format = 0, trackCount = 0, division = 0;
  if (!in.Take(4, id) || std::memcmp(id.data(), "MThd", 4) != 0) return std::nullopt;
  if (!in.BigEndian(4, headerLength) || headerLength < 6) return std::nullopt;
  if (!in.BigEndian(2, format) || !in.BigEndian(2, trackCount) || !in.BigEndian(2, division)) return std::nullopt;
  if (!in.Skip(headerLength - 6) || format > 2 || division == 0) return std::nullopt;

  std::vector<TempoChange> tempos;
  std::uint64_t endTick = 0;
  int tracksRead = 0;
  while (in.Remaining() > 0) {
    std::uint32_t length = 0;
    std::span<const std::uint8_t> body;
    if (!in.Take(4, id) || !in.BigEndian(4, length) || !in.Take(length, body)) return std::nullopt;
    if (std::memcmp(id.data(), "MTrk", 4) != 0) continue;  // chunks of other kinds are skipped
    if (!ReadTrack(body, tempos, endTick)) return std::nullopt;
    ++tracksRead;
  }
  if (tracksRead == 0) return std::nullopt;

  if (division & 0x8000u) {
    // Time code: frames a second in the high byte (negative), ticks a frame in the low.
    const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
    const std::uint32_t ticksPerFrame = division & 0xFFu;
    if (ticksPerFrame == 0) return std::nullopt;
    double frameRate = 0.0;
    switch (framesPerSecond) {
      case 24:
      case 25:
      case 30: frameRate = framesPerSecond; break;
      case 29: frameRate = 29.97; break;
      default: return std::nullopt;
    }
    return static_cast<double>(endTick) / (frameRate * ticksPerFrame);
  }
  return SecondsAtTick(endTick, division, std::move(tempos));
}

}  // namespace zarven::formats
