// Reading the compiled catalogues without gettext, as the program does on Windows: catalogues
// written here in both byte orders, cut short and pointing outside themselves, the search
// through the player's languages, and the build's own catalogues against gettext's answers.
#include "lang/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lang/Language.h"
#include "lang/Tr.h"
#include "tests/support/Portable.h"
#include "tests/support/TempFolder.h"

namespace zarven::lang {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Offsets of the header's words.
constexpr std::size_t kRevision = 4, kCount = 8, kOriginals = 12, kTranslations = 16;
constexpr std::size_t kHeaderSize = 28;

void PutWord(std::vector<char>& bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes[at + (bigEndian ? 3 - i : i)] = static_cast<char>(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A .mo file as msgfmt writes one, without a hash table: the header, the originals' table, the
// translations' table, then every original and every translation, each with its NUL; the last
// byte is the last translation's NUL. The entries stay in the order given.
std::vector<char> Compiled(const Entries& entries, bool bigEndian = false) {
  const std::size_t count = entries.size(), originals = kHeaderSize, translations = originals + 8 * count;
  std::vector<char> bytes(translations + 8 * count);
  PutWord(bytes, 0, 0x950412de, bigEndian);
  PutWord(bytes, kCount, static_cast<std::uint32_t>(count), bigEndian);
  PutWord(bytes, kOriginals, originals, bigEndian);
  PutWord(bytes, kTranslations, static_cast<std::uint32_t>(translations), bigEndian);
  PutWord(bytes, 24, static_cast<std::uint32_t>(bytes.size()), bigEndian);  // where a hash table would be
  const auto append = [&](std::size_t table, std::size_t i, const std::string& text) {
    PutWord(bytes, table + 8 * i, static_cast<std::uint32_t>(text.size()), bigEndian);
    PutWord(bytes, table + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back('\0');
  };
  for (std::size_t i = 0; i < count; ++i) append(originals, i, entries[i].first);
  for (std::size_t i = 0; i < count; ++i) append(translations, i, entries[i].second);
  return bytes;
}

void Write(const std::filesystem::path& file, const std::vector<char>& bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What Find answers for `original`, "(none)" for nothing.
std::string Found(const MessageCatalogue& catalogue, std::string_view original) {
  const char* translation = catalogue.Find(original);
  return translation != nullptr ? translation : "(none)";
}

const Entries kGerman = {
    {"Enter name", "Namen eingeben"},  // not in order: the reader sorts
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Could not open file: %s", "Datei konnte nicht geöffnet werden: %s"},
    {std::string("one shot\0%s shots", 17), std::string("ein Schuss\0%s Schüsse", 23)},
    {"menu\4Open", "Öffnen"},
    {"Untranslated", ""},
    {"Abort", "Abbrechen"},
};

TEST(MessageCatalogue, FindsEachTranslationInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const MessageCatalogue catalogue(Compiled(kGerman, bigEndian));
    EXPECT_EQ(Found(catalogue, "Enter name"), "Namen eingeben");
    EXPECT_EQ(Found(catalogue, "Could not open file: %s"), "Datei konnte nicht geöffnet werden: %s");
    EXPECT_EQ(Found(catalogue, "Abort"), "Abbrechen");
    EXPECT_EQ(Found(catalogue, "one shot"), "ein Schuss");  // plural forms: the singular, as gettext
    EXPECT_EQ(Found(catalogue, "Open"), "(none)");          // only in a context
    EXPECT_EQ(Found(catalogue, ""), "(none)");              // the header is not a message
    EXPECT_EQ(Found(catalogue, "Untranslated"), "(none)");
    EXPECT_EQ(Found(catalogue, "Enter nam"), "(none)");
    EXPECT_EQ(Found(catalogue, "Enter name "), "(none)");
    EXPECT_EQ(catalogue.Messages().size(), 5U);
  }
}

TEST(MessageCatalogue, AFileCutShortAnywhereHasNoMessages) {
  for (const bool bigEndian : {false, true}) {
    const std::vector<char> whole = Compiled(kGerman, bigEndian);
    for (std::size_t size = 0; size < whole.size(); ++size) {
      const MessageCatalogue catalogue(std::vector<char>(whole.begin(), whole.begin() + size));
      EXPECT_TRUE(catalogue.Messages().empty()) << size << " of " << whole.size() << " bytes";
    }
  }
}

TEST(MessageCatalogue, AnythingPointingOutsideTheFileOrUnknownGivesNoMessages) {
  const std::size_t originals = kHeaderSize, translations = originals + 8 * kGerman.size();
  const std::size_t lastTranslation = translations + 8 * (kGerman.size() - 1), size = Compiled(kGerman).size();
  struct {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"not the magic number", 0, 0x950412df},
      {"a later major revision", kRevision, 2U << 16},
      {"more messages than the tables hold", kCount, static_cast<std::uint32_t>(kGerman.size() + 1)},
      {"the most messages a count holds", kCount, 0xFFFFFFFF},
      {"the originals' table past the end", kOriginals, 0xFFFFFFF8},
      {"the translations' table running over the end", kTranslations,
       static_cast<std::uint32_t>(size - 8 * kGerman.size() + 1)},
      {"a length past the end", lastTranslation, 1000},
      {"a length that wraps a word", lastTranslation, 0xFFFFFFFF},
      {"an offset past the end", lastTranslation + 4, 0xFFFFFFF0},
      {"a length that takes in the next string", originals + 8 * 2,
       static_cast<std::uint32_t>(kGerman[2].first.size() + 1)},
  };
  for (const bool bigEndian : {false, true}) {
    for (const auto& c : cases) {
      std::vector<char> bytes = Compiled(kGerman, bigEndian);
      PutWord(bytes, c.at, c.value, bigEndian);
      EXPECT_TRUE(MessageCatalogue(std::move(bytes)).Messages().empty()) << c.what << (bigEndian ? " (big)" : "");
    }
  }
  std::vector<char> unterminated = Compiled(kGerman);
  unterminated.back() = 'x';  // the last translation without its NUL
  EXPECT_TRUE(MessageCatalogue(std::move(unterminated)).Messages().empty());
  // A minor revision is read like revision 0.
  std::vector<char> minor = Compiled(kGerman);
  PutWord(minor, kRevision, 1, false);
  EXPECT_EQ(Found(MessageCatalogue(std::move(minor)), "Abort"), "Abbrechen");
}

TEST(MessageCatalogue, ReadsAFileUnderAnyNameAndNothingFromWhatIsNotOne) {
  const testing::TempFolder temp;
  const std::filesystem::path file = std::filesystem::path(u8"Übersetzungen ✓/de.mo");
  Write(file, Compiled(kGerman, true));
  EXPECT_EQ(Found(MessageCatalogue::Read(file), "Enter name"), "Namen eingeben");
  // The texts live in the catalogue's bytes, which a move takes along.
  MessageCatalogue moved = MessageCatalogue::Read(file);
  const char* translation = moved.Find("Abort");
  const MessageCatalogue mover = std::move(moved);
  EXPECT_EQ(mover.Find("Abort"), translation);

  EXPECT_TRUE(MessageCatalogue::Read("missing.mo").Messages().empty());
  EXPECT_TRUE(MessageCatalogue::Read(file.parent_path()).Messages().empty());  // a folder
  Write("empty.mo", {});
  EXPECT_TRUE(MessageCatalogue::Read("empty.mo").Messages().empty());
}

TEST(Catalogues, TheFirstOfThePlayersLanguagesWithATranslationGivesIt) {
  const testing::TempFolder temp;
  const auto catalogue = [](const std::string& name) { return "locale/" + name + "/LC_MESSAGES/zarven3d.mo"; };
  Write(catalogue("de"), Compiled({{"Enter name", "Namen eingeben"}, {"Name:", "Ihr Name:"}}));
  Write(catalogue("de_AT"), Compiled({{"Name:", "Ihr werter Name:"}}, true));
  Write(catalogue("en"), Compiled({{"Namen eingeben", "Enter name"}, {"Enter name", "Enter name"}}));
  Write(catalogue("fr"), {'n', 'o', 't'});  // not a catalogue: as if there were none
  Write("zarven3d.mo", Compiled({{"Enter name", "outside"}}));
  struct {
    const char* languages;
    const char* enterName;  // the translations of "Enter name", "Name:" and "Namen eingeben"
    const char* name;
    const char* namenEingeben;
  } cases[] = {
      {"de_DE.UTF-8:en", "Namen eingeben", "Ihr Name:", "Enter name"},
      {"de_AT.UTF-8@euro:en", "Namen eingeben", "Ihr werter Name:", "Enter name"},  // de_AT, then de
      {"fr_FR.UTF-8:en", "Enter name", "(none)", "Enter name"},
      {"en:de", "Enter name", "Ihr Name:", "Enter name"},
      {"::de", "Namen eingeben", "Ihr Name:", "(none)"},
      {"C:de", "(none)", "(none)", "(none)"},
      {"", "(none)", "(none)", "(none)"},
      {"../locale/de:..:.:en", "Enter name", "(none)", "Enter name"},  // never a path of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languages);
    const Catalogues catalogues("locale", c.languages);
    const auto found = [&catalogues](const char* original) {
      const char* translation = catalogues.Find(original);
      return std::string(translation != nullptr ? translation : "(none)");
    };
    EXPECT_EQ(found("Enter name"), c.enterName);
    EXPECT_EQ(found("Name:"), c.name);
    EXPECT_EQ(found("Namen eingeben"), c.namenEingeben);
  }
}

// The program's environment and gettext's state as they were, back when the test ends.
class SavedLanguage {
 public:
  SavedLanguage() {
    for (auto& [name, value] : saved_)
      if (const char* now = std::getenv(name)) value = now;
  }
  ~SavedLanguage() {
    for (const auto& [name, value] : saved_)
      if (value)
        testing::SetEnvironment(name, value->c_str());
      else
        testing::UnsetEnvironment(name);
    SetUpLanguage(ZARVEN_TEST_CATALOGUES);
  }
  SavedLanguage(const SavedLanguage&) = delete;
  SavedLanguage& operator=(const SavedLanguage&) = delete;

 private:
  std::pair<const char*, std::optional<std::string>> saved_[5] = {
      {"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}, {"LANGUAGE", {}}, {"LOCPATH", {}}};
};

// Every message of the build's catalogues reads as gettext reads it.
TEST(Catalogues, TheBuildsCataloguesReadAsGettextReadsThem) {
  const SavedLanguage restore;
  // gettext keeps what it found for a messages locale: each language needs a locale of its own,
  // and the test locales of the build are those.
  testing::SetEnvironment("LOCPATH", ZARVEN_TEST_LOCALES);
  for (const auto& [language, locale] : {std::pair{"de", "de_DE.UTF-8"}, std::pair{"en", "en_US.UTF-8"}}) {
    SCOPED_TRACE(locale);
    const Catalogues catalogues(ZARVEN_TEST_CATALOGUES, locale);
    ASSERT_EQ(catalogues.Count(), 1U);
    testing::SetEnvironment("LC_ALL", locale);
    testing::UnsetEnvironment("LANGUAGE");
    SetUpLanguage(ZARVEN_TEST_CATALOGUES);
    const MessageCatalogue catalogue =
        MessageCatalogue::Read(std::filesystem::path(ZARVEN_TEST_CATALOGUES) / language / "LC_MESSAGES/zarven3d.mo");
    EXPECT_GT(catalogue.Messages().size(), 20U);
    for (const MessageCatalogue::Message& message : catalogue.Messages()) {
      const std::string original(message.original);
      EXPECT_STREQ(catalogues.Find(original), Tr(original.c_str())) << original;
    }
  }
  const Catalogues german(ZARVEN_TEST_CATALOGUES, "de_DE.UTF-8:en");
  EXPECT_STREQ(german.Find("unknown option '%s'"), "unbekannte Option '%s'");
  EXPECT_STREQ(german.Find("Namen eingeben"), "Namen eingeben");
  const Catalogues english(ZARVEN_TEST_CATALOGUES, "fr_FR.UTF-8:en");
  EXPECT_STREQ(english.Find("Namen eingeben"), "Enter name");
}

}  // namespace
}  // namespace zarven::lang
