#include "lang/MessageCatalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "lang/Language.h"
#include "lang/Tr.h"

namespace zarven::lang {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// Magic, revision, number of messages, offsets of the msgids' and the msgstrs' tables,
// size and offset of the hash table: seven words.
constexpr std::uint64_t kHeaderSize = 28;
// Each table entry is two words: the string's length (without its NUL) and its offset.
constexpr std::uint64_t kEntrySize = 8;

class CatalogueBytes {
 public:
  CatalogueBytes(std::span<const char> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  std::uint64_t Size() const { return bytes_.size(); }

  // The word at `at`, which the caller has made sure lies within the bytes.
  std::uint32_t Word(std::uint64_t at) const {
    std::uint32_t value = 0;
    for (std::uint64_t i = 0; i < 4; ++i) {
      const auto byte = static_cast<unsigned char>(bytes_[at + (bigEndian_ ? i : 3 - i)]);
      value = value << 8U | byte;
    }
    return value;
  }

  // The string of the table entry at `entry` (within the bytes), if the string and its NUL lie
  // within the bytes too.
  std::optional<std::string_view> StringAt(std::uint64_t entry) const {
    const std::uint64_t length = Word(entry), offset = Word(entry + 4);
    if (offset + length >= Size() || bytes_[offset + length] != '\0') return std::nullopt;
    return std::string_view(bytes_.data() + offset, length);
  }

 private:
  std::span<const char> bytes_;
  bool bigEndian_;
};

std::optional<CatalogueBytes> CatalogueIn(std::span<const char> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  for (const bool bigEndian : {false, true}) {
    const CatalogueBytes catalogue(bytes, bigEndian);
    // Revisions 0 and 1 share this layout; a later major revision may not.
    if (catalogue.Word(0) == kMagic) return catalogue.Word(4) >> 16U <= 1 ? std::optional(catalogue) : std::nullopt;
  }
  return std::nullopt;
}

// Every message of a well-formed catalogue, in the file's order; none if anything in it points
// outside the bytes.
std::vector<MessageCatalogue::Message> MessagesIn(std::span<const char> bytes) {
  const std::optional<CatalogueBytes> catalogue = CatalogueIn(bytes);
  if (!catalogue) return {};
  const std::uint64_t count = catalogue->Word(8), originals = catalogue->Word(12), translations = catalogue->Word(16);
  if (originals + count * kEntrySize > catalogue->Size() || translations + count * kEntrySize > catalogue->Size())
    return {};
  std::vector<MessageCatalogue::Message> messages;
  messages.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::optional<std::string_view> original = catalogue->StringAt(originals + i * kEntrySize),
                                          translation = catalogue->StringAt(translations + i * kEntrySize);
    if (!original || !translation) return {};
    // Both are followed by a NUL within the bytes, so the translation is a C string.
    const MessageCatalogue::Message message{original->substr(0, original->find('\0')), translation->data()};
    if (!message.original.empty() && *message.translation != '\0') messages.push_back(message);
  }
  return messages;
}

}  // namespace

MessageCatalogue::MessageCatalogue(std::vector<char> bytes) : bytes_(std::move(bytes)), messages_(MessagesIn(bytes_)) {
  if (messages_.empty()) {
    bytes_ = {};
    return;
  }
  // msgfmt writes them sorted already; a stable sort keeps the first of two equal originals
  // first, where Find looks.
  std::stable_sort(messages_.begin(), messages_.end(),
                   [](const Message& a, const Message& b) { return a.original < b.original; });
}

MessageCatalogue MessageCatalogue::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::vector<char> bytes;
  std::array<char, 1 << 16> chunk{};
  // Read through the stream, not a streambuf iterator: a read error (a folder in the file's
  // place) then fails the stream instead of throwing.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + in.gcount());
  if (in.bad()) return {};
  return MessageCatalogue(std::move(bytes));
}

const char* MessageCatalogue::Find(std::string_view original) const {
  const auto found = std::lower_bound(messages_.begin(), messages_.end(), original,
                                      [](const Message& m, std::string_view o) { return m.original < o; });
  return found != messages_.end() && found->original == original && !original.empty() ? found->translation : nullptr;
}

Catalogues::Catalogues(const std::filesystem::path& folder, std::string_view languages) {
  std::set<std::string> taken;
  while (!languages.empty()) {
    const std::size_t end = std::min(languages.find(':'), languages.size());
    const std::string_view language = languages.substr(0, end);
    languages.remove_prefix(std::min(end + 1, languages.size()));
    if (language == "C" || language == "POSIX") break;
    for (const std::string& name : CatalogueNames(language)) {
      if (!taken.insert(name).second) continue;
      MessageCatalogue catalogue =
          MessageCatalogue::Read(folder / name / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo"));
      if (!catalogue.Messages().empty()) catalogues_.push_back(std::move(catalogue));
    }
  }
}

const char* Catalogues::Find(std::string_view original) const {
  for (const MessageCatalogue& catalogue : catalogues_)
    if (const char* translation = catalogue.Find(original)) return translation;
  return nullptr;
}

}  // namespace zarven::lang
