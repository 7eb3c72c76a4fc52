#include "formats/SoundFont.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

#include "formats/ByteOrder.h"
#include "lang/Tr.h"

namespace zarven::formats {

namespace {

#ifdef _WIN32
// Soundfonts are a Linux matter: Windows plays MIDI with its own synthesizer, and the game
// never checks a soundfont there. This only keeps the reader building for Windows.
constexpr int kReadOnly = O_RDONLY | O_BINARY;
ssize_t ReadAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
  if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
  return ::_read(fd, data, static_cast<unsigned>(size));
}
#else
// Without blocking, so that a FIFO of that name never holds the game up.
constexpr int kReadOnly = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
ssize_t ReadAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
  return ::pread(fd, data, size, static_cast<off_t>(offset));
}
#endif

// A regular file, open for reading.
struct OpenFile {
  int fd = -1;
  std::uint64_t size = 0;
};

// Why `file` cannot be used as a soundfont, in words; empty when it can.
std::string SoundFontProblem(const OpenFile& file) {
  const int fd = file.fd;
  // A chunk: 4 bytes of name, 4 of length, then its content (padded to an even length).
  struct Chunk {
    std::string id, form;  // form: the list type of a RIFF or LIST chunk
    std::uint64_t content = 0, length = 0;
  };
  auto chunkAt = [&](std::uint64_t offset, std::uint64_t end) -> std::optional<Chunk> {
    unsigned char head[12] = {};
    if (offset + 8 > end) return std::nullopt;
    const ssize_t got = ReadAt(fd, head, sizeof head, offset);
    if (got < 8) return std::nullopt;
    Chunk chunk{std::string(reinterpret_cast<char*>(head), 4), "", offset + 8, ReadLE32(head, 4)};
    if (chunk.content + chunk.length > end) return std::nullopt;
    // A list's type is the first 4 bytes of its content: a shorter chunk has none.
    if (chunk.length >= 4 && got == static_cast<ssize_t>(sizeof head))
      chunk.form = std::string(reinterpret_cast<char*>(head) + 8, 4);
    return chunk;
  };
  unsigned char head[12];
  if (ReadAt(fd, head, sizeof head, 0) != sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "sfbk", 4) != 0)
    // TRANSLATORS: why a file cannot be used as a soundfont, after its name ("it": the file)
    return lang::Tr("it is not a SoundFont 2 file");
  const std::optional<Chunk> riff = chunkAt(0, file.size);
  if (!riff) return lang::Tr("it is cut short");

  // The three lists, and in the preset data every table with whole records.
  bool info = false, samples = false, presets = false;
  const std::uint64_t end = riff->content + riff->length;
  for (std::uint64_t at = riff->content + 4; at < end;) {
    const std::optional<Chunk> list = chunkAt(at, end);
    if (!list) return lang::Tr("it is damaged or cut short");
    if (list->id == "LIST" && list->form == "INFO") info = true;
    if (list->id == "LIST" && list->form == "sdta") samples = true;
    if (list->id == "LIST" && list->form == "pdta") {
      static const std::map<std::string, std::uint64_t> kRecordSizes = {{"phdr", 38}, {"pbag", 4},  {"pmod", 10},
                                                                        {"pgen", 4},  {"inst", 22}, {"ibag", 4},
                                                                        {"imod", 10}, {"igen", 4},  {"shdr", 46}};
      std::map<std::string, bool> found;
      const std::uint64_t listEnd = list->content + list->length;
      for (std::uint64_t sub = list->content + 4; sub < listEnd;) {
        const std::optional<Chunk> table = chunkAt(sub, listEnd);
        if (!table) return lang::Tr("its preset data is damaged");
        const auto record = kRecordSizes.find(table->id);
        if (record != kRecordSizes.end()) {
          if (table->length == 0 || table->length % record->second != 0) return lang::Tr("its preset data is damaged");
          found[table->id] = true;
        }
        sub = table->content + table->length + (table->length & 1);
      }
      presets = found.size() == kRecordSizes.size();
      if (!presets) return lang::Tr("its preset data is incomplete");
    }
    at = list->content + list->length + (list->length & 1);
  }
  if (!info || !samples || !presets) return lang::Tr("it is damaged: a part of the SoundFont is missing");
  return {};
}

}  // namespace

void CheckSoundFont(const std::string& path) {
  const int fd = ::open(path.c_str(), kReadOnly);
  if (fd < 0) {
    const int error = errno;
    throw FileNotFound(path + ": " + std::strerror(error));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    throw FileError(path, std::strerror(error));
  }
  if (!S_ISREG(status.st_mode))
    throw FileError(path, S_ISDIR(status.st_mode) ? lang::Tr("it is a folder") : lang::Tr("it is not a regular file"));
  if (const std::string why = SoundFontProblem({fd, static_cast<std::uint64_t>(status.st_size)}); !why.empty())
    throw FileError(path, why);
}

}  // namespace zarven::formats
