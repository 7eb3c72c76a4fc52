#include "formats/WholeFile.h"

#include <fstream>

#include "lang/Tr.h"

namespace zarven::formats {

namespace {

// No data file of ours comes near this; it keeps a special file or a huge one from
// exhausting memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{512} << 20;

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileNotFound(path + ": " + lang::Tr("file not found or not readable"));
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (bytes.size() + got > kMaxFileBytes) throw FileError(path, lang::Tr("file too large"));
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  if (in.bad()) throw FileError(path, lang::Tr("read error"));
  return bytes;
}

}  // namespace zarven::formats
