#pragma once
// The nine-place high-score table, kept as the exact 252-byte image that "hiscore.lst" holds,
// and the routines that load it, list it and enter scores.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace zarven::platform {
class FileOps;
}

namespace zarven::scores {

constexpr int kHiscoreRanks = 9;
constexpr std::size_t kHiscoreNameCapacity = 20;
constexpr const char* kHiscoreFileName = "hiscore.lst";

// One place of the table, laid out byte for byte as in the file. Every member is made of
// single bytes, so there is no padding and no byte-order question: the score is decoded
// from its four little-endian bytes explicitly.
struct HiscoreEntry {
  std::array<std::uint8_t, 4> ScoreBytes;            // signed 32-bit, little-endian
  std::uint8_t NameLength;                           // 0 to 20 when written by us; a file may hold more
  std::array<char, kHiscoreNameCapacity> NameChars;  // Windows-1252; only NameLength belong
  std::array<std::uint8_t, 3> Filler;                // kept as found, never interpreted

  std::int32_t score() const;
  void SetScore(std::int32_t score);
  // The name as shown: NameLength characters, but never more than the entry's own 20.
  std::string Name() const;
};
static_assert(sizeof(HiscoreEntry) == 28);
static_assert(std::is_trivially_copyable_v<HiscoreEntry>);

// The table, rank 1 first. Value-initialised it is all zero bytes, as before loading.
struct HiscoreTable {
  static constexpr std::size_t kImageSize = 252;

  std::array<HiscoreEntry, kHiscoreRanks> Entries{};

  // Rank 1 to 9.
  HiscoreEntry& Rank(int rank) { return Entries.at(static_cast<std::size_t>(rank - 1)); }
  const HiscoreEntry& Rank(int rank) const { return Entries.at(static_cast<std::size_t>(rank - 1)); }

  // The table's bytes, exactly the file's layout: entry r starts at byte 28 * (r - 1).
  std::span<std::uint8_t, kImageSize> Image();
  std::span<const std::uint8_t, kImageSize> Image() const;
};
static_assert(sizeof(HiscoreTable) == HiscoreTable::kImageSize);

// What reading the table's file found.
struct HiscoreFileRead {
  enum class State {
    Read,        // up to 252 bytes of it lie over the table
    Missing,     // there is no such file
    Unreadable,  // it is there but could not be read, or is no regular file (a folder, a FIFO...)
  };
  State state = State::Missing;
  std::string reason;  // for Unreadable: why, in words
};

// The defaults: 450, 400, ... 50, all "EMPTY".
void SetDefaultHiscores(HiscoreTable& hiscores);

// Lays up to 252 bytes of the file over the table from its first byte. The file is opened
// without blocking, so a FIFO or a device of that name never holds the game up.
HiscoreFileRead ReadHiscoreFile(HiscoreTable& hiscores, const std::string& fileName, platform::FileOps& ops);

// Defaults, then up to 252 bytes of the file laid over them from the first byte. A missing or
// unreadable file leaves the defaults; nothing is reported.
void LoadHiscores(HiscoreTable& hiscores, const std::string& fileName = kHiscoreFileName);

// The high-score list as it is shown, rank 1 first: the score column of PadScore followed
// directly by the name's DisplayName.
std::array<std::string, kHiscoreRanks> HiscoreList(const HiscoreTable& hiscores);

// A name (Windows-1252) as the head-up font can show it: each letter the font lacks becomes
// the nearest form it has (a to z upper-cased, Ä as AE, ß as SS, É as E, Þ as TH ...); every
// other character stays as it is. Cut to the 20 characters of the name column, so that a
// name that grows never makes a line longer than the longest stored name does.
std::string DisplayName(const std::string& name);

// Right-aligns a score's text in 10 characters, then pads it with spaces to 15.
std::string PadScore(std::string text);

// Enters a score below every entry with a score at least as high, with the name upper-cased
// (a to z only) and cut to 20 characters. Returns whether the table changed.
bool EnterHiscore(HiscoreTable& hiscores, std::int32_t score, const std::string& playerName);

}  // namespace zarven::scores
