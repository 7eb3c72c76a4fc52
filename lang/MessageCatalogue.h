#pragma once
// The compiled message catalogues (the .mo files msgfmt makes from po/), read without gettext:
// on a system whose C library has no gettext (Windows), Tr looks its texts up here.
//
// A .mo file is a header of 32-bit words in the byte order of the machine that wrote it, two
// tables of (length, offset) pairs, the originals' (msgid) and the translations' (msgstr), and
// the strings they point to, each followed by a NUL. Its hash table is not used: the messages
// are sorted here and found by binary search.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace zarven::lang {

class MessageCatalogue {
 public:
  struct Message {
    // The msgid up to its first NUL: of a message with plural forms, the singular, as gettext
    // finds it. A message with a context ("context\4msgid") is never found by its msgid alone.
    std::string_view original;
    // NUL-terminated; of plural forms, the first.
    const char* translation;
  };

  // No messages.
  MessageCatalogue() = default;
  // The catalogue in `bytes`, the whole of a .mo file. Bytes that are not one, or are cut short,
  // or point anywhere outside themselves, give no messages at all.
  explicit MessageCatalogue(std::vector<char> bytes);
  // The catalogue in `file`; a file that is missing or cannot be read gives no messages.
  static MessageCatalogue Read(const std::filesystem::path& file);

  // The messages point into the catalogue's own bytes, which a move takes along.
  MessageCatalogue(const MessageCatalogue&) = delete;
  MessageCatalogue& operator=(const MessageCatalogue&) = delete;
  MessageCatalogue(MessageCatalogue&&) noexcept = default;
  MessageCatalogue& operator=(MessageCatalogue&&) noexcept = default;
  ~MessageCatalogue() = default;

  // The translation of `original`, or nullptr. The catalogue's header (the empty msgid) is not a
  // message, nor is an entry with an empty translation. The text stays valid as long as the
  // catalogue, wherever it is moved.
  const char* Find(std::string_view original) const;

  // Every message, sorted by original.
  std::span<const Message> Messages() const { return messages_; }

 private:
  std::vector<char> bytes_;
  std::vector<Message> messages_;
};

// The catalogues of the player's languages, best first, as gettext searches them: for each
// language of a list such as "de_AT.UTF-8:en" (lang::MessagesLanguage), each of the folders
// CatalogueNames gives, <folder>/<name>/LC_MESSAGES/zarven3d.mo. A text's translation is the
// first catalogue's that has one. A "C" or "POSIX" in the list ends it.
class Catalogues {
 public:
  // None: every text as written.
  Catalogues() = default;
  Catalogues(const std::filesystem::path& folder, std::string_view languages);

  // The translation of `original` in the first catalogue that has one, or nullptr. The text
  // stays valid as long as these catalogues, wherever they are moved.
  const char* Find(std::string_view original) const;

  // How many catalogues were found.
  std::size_t Count() const { return catalogues_.size(); }

 private:
  std::vector<MessageCatalogue> catalogues_;
};

}  // namespace zarven::lang
