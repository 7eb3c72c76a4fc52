#include "scores/HiscoreTable.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formats/ByteOrder.h"
#include "platform/AtomicFile.h"

namespace zarven::scores {

std::int32_t HiscoreEntry::score() const { return static_cast<std::int32_t>(formats::ReadLE32(ScoreBytes)); }

void HiscoreEntry::SetScore(std::int32_t score) { formats::StoreLE32(ScoreBytes, static_cast<std::uint32_t>(score)); }

std::string HiscoreEntry::Name() const {
  // A hand-edited file may claim up to 255 characters; only the entry's own field is shown.
  const std::size_t length = std::min<std::size_t>(NameLength, NameChars.size());
  return std::string(NameChars.data(), length);
}

std::span<std::uint8_t, HiscoreTable::kImageSize> HiscoreTable::Image() {
  return std::span<std::uint8_t, kImageSize>(reinterpret_cast<std::uint8_t*>(Entries.data()), kImageSize);
}

std::span<const std::uint8_t, HiscoreTable::kImageSize> HiscoreTable::Image() const {
  return std::span<const std::uint8_t, kImageSize>(reinterpret_cast<const std::uint8_t*>(Entries.data()), kImageSize);
}

namespace {

void SetName(HiscoreEntry& entry, const std::string& name) {
  // Only the bytes of the new name change; the rest of the field and the filler keep what
  // the place held before.
  entry.NameLength = 0;
  const std::size_t length = std::min(name.size(), entry.NameChars.size());
  std::memcpy(entry.NameChars.data(), name.data(), length);
  entry.NameLength = static_cast<std::uint8_t>(length);
}

// Upper case for the 26 ASCII letters only; accented letters and every other byte pass.
std::string UpperCaseAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The nearest form the head-up font has (space to "Z") of each Windows-1252 letter above
// "Z" (indexed from 0x80), or nothing where there is none. German umlauts take their
// two-letter forms.
constexpr std::array<const char*, 128> kHighLetters = [] {
  std::array<const char*, 128> forms{};
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a range's first and last byte, in reading order
  const auto set = [&forms](int from, int to, const char* form) {
    for (int byte = from; byte <= to; ++byte) forms.at(static_cast<std::size_t>(byte - 0x80)) = form;
  };
  set(0x83, 0x83, "F");   // ƒ
  set(0x8A, 0x8A, "S");   // Š
  set(0x8C, 0x8C, "OE");  // Œ
  set(0x8E, 0x8E, "Z");   // Ž
  set(0x9A, 0x9A, "S");   // š
  set(0x9C, 0x9C, "OE");  // œ
  set(0x9E, 0x9E, "Z");   // ž
  set(0x9F, 0x9F, "Y");   // Ÿ
  // Capitals, then the small letters 0x20 above them.
  for (const int small : {0, 0x20}) {
    set(0xC0 + small, 0xC5 + small, "A");   // À Á Â Ã Å
    set(0xC4 + small, 0xC4 + small, "AE");  // Ä
    set(0xC6 + small, 0xC6 + small, "AE");  // Æ
    set(0xC7 + small, 0xC7 + small, "C");   // Ç
    set(0xC8 + small, 0xCB + small, "E");   // È É Ê Ë
    set(0xCC + small, 0xCF + small, "I");   // Ì Í Î Ï
    set(0xD0 + small, 0xD0 + small, "D");   // Ð
    set(0xD1 + small, 0xD1 + small, "N");   // Ñ
    set(0xD2 + small, 0xD5 + small, "O");   // Ò Ó Ô Õ
    set(0xD6 + small, 0xD6 + small, "OE");  // Ö
    set(0xD8 + small, 0xD8 + small, "O");   // Ø
    set(0xD9 + small, 0xDB + small, "U");   // Ù Ú Û
    set(0xDC + small, 0xDC + small, "UE");  // Ü
    set(0xDD + small, 0xDD + small, "Y");   // Ý
    set(0xDE + small, 0xDE + small, "TH");  // Þ
  }
  set(0xDF, 0xDF, "SS");  // ß
  set(0xFF, 0xFF, "Y");   // ÿ
  return forms;
}();

}  // namespace

std::string DisplayName(const std::string& name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') {
      shown.push_back(static_cast<char>(byte - 'a' + 'A'));
    } else if (byte >= 0x80 && kHighLetters.at(byte - 0x80u) != nullptr) {
      shown += kHighLetters.at(byte - 0x80u);
    } else {
      shown.push_back(c);
    }
  }
  if (shown.size() > kHiscoreNameCapacity) shown.resize(kHiscoreNameCapacity);
  return shown;
}

void SetDefaultHiscores(HiscoreTable& hiscores) {
  for (int rank = 1; rank <= kHiscoreRanks; ++rank) {
    HiscoreEntry& entry = hiscores.Rank(rank);
    entry.SetScore((10 - rank) * 50);
    SetName(entry, "EMPTY");
  }
}

HiscoreFileRead ReadHiscoreFile(HiscoreTable& hiscores, const std::string& fileName, platform::FileOps& ops) {
  // Read only, never created. The file's bytes go straight over the table; a short file
  // replaces only its leading bytes, and what arrived before a failing read stays.
  const std::span<std::uint8_t> image = hiscores.Image();
  const platform::FileRead file = platform::ReadRegularFile(fileName, image.size(), ops);
  std::copy(file.bytes.begin(), file.bytes.end(), image.begin());
  switch (file.state) {
    case platform::FileRead::State::Read: return {HiscoreFileRead::State::Read, {}};
    case platform::FileRead::State::Missing: return {HiscoreFileRead::State::Missing, {}};
    case platform::FileRead::State::Unreadable: break;
  }
  return {HiscoreFileRead::State::Unreadable, file.reason};
}

void LoadHiscores(HiscoreTable& hiscores, const std::string& fileName) {
  SetDefaultHiscores(hiscores);
  ReadHiscoreFile(hiscores, fileName, platform::SystemFileOps());  // whatever it found, the game goes on quietly
}

std::string PadScore(std::string text) {
  while (text.size() < 10) text.insert(text.begin(), ' ');
  while (text.size() < 15) text.push_back(' ');
  return text;
}

std::array<std::string, kHiscoreRanks> HiscoreList(const HiscoreTable& hiscores) {
  std::array<std::string, kHiscoreRanks> lines;
  for (int rank = 1; rank <= kHiscoreRanks; ++rank) {
    const HiscoreEntry& entry = hiscores.Rank(rank);
    lines[static_cast<std::size_t>(rank - 1)] = PadScore(std::to_string(entry.score())) + DisplayName(entry.Name());
  }
  return lines;
}

bool EnterHiscore(HiscoreTable& hiscores, std::int32_t score, const std::string& playerName) {
  // Walk up from below the table while the score beats the entry directly above: equal
  // scores stay below, and an unsorted table gets the entry under the lowest one at least
  // as high.
  int place = kHiscoreRanks + 1;
  while (place > 1 && score > hiscores.Rank(place - 1).score()) --place;
  if (place > kHiscoreRanks) return false;

  for (int rank = kHiscoreRanks - 1; rank >= place; --rank) hiscores.Rank(rank + 1) = hiscores.Rank(rank);
  HiscoreEntry& entry = hiscores.Rank(place);
  entry.SetScore(score);
  SetName(entry, UpperCaseAscii(playerName));
  return true;
}

}  // namespace zarven::scores
