// Which language the texts take from the player's environment, where the catalogues are found,
// and how a translated sentence takes its values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "lang/Language.h"
#include "lang/Tr.h"
#include "tests/support/TempFolder.h"

namespace zarven::lang {
namespace {

TEST(Fill, PlaceholdersTakeTheirValuesInOrderOrByNumber) {
  struct {
    const char* format;
    std::string filled;
  } cases[] = {
      {"Could not open file: %s", "Could not open file: a.jpg"},
      {"%s: %s (%s)", "a.jpg: b c (d)"},
      {"%2$s, %1$s", "b c, a.jpg"},          // a translation may reorder the values
      {"%1$s und %1$s", "a.jpg und a.jpg"},  // or use one twice
      {"100%% %s", "100% a.jpg"},
      {"%s %s %s %s %s", "a.jpg b c d  "},  // a placeholder without a value stays empty
      {"%9$s|%0$s|%d|%", "|%0$s|%d|%"},     // not a placeholder: kept as it stands
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Fill(c.format, {"a.jpg", "b c", "d"}), c.filled) << c.format;
}

TEST(Fill, AValueIsNeverReadAsAFormat) { EXPECT_EQ(Fill("%s and %s", {"%s", "%1$s"}), "%s and %1$s"); }

TEST(ChooseMessagesLanguage, FollowsGettextsOrderAndEndsInEnglish) {
  struct {
    LanguageEnvironment environment;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
    bool translated;
    std::string languages;
  } cases[] = {
      {{"", "", "", ""}, false, ""},  // no locale at all: the game's own texts
      {{"", "", "C", ""}, false, ""},
      {{"", "", "POSIX", ""}, false, ""},
      {{"", "", "C.UTF-8", ""}, false, ""},
      {{"C.UTF-8", "", "", "de"}, false, ""},     // LANGUAGE does not override a C locale
      {{"C", "", "de_DE.UTF-8", ""}, false, ""},  // LC_ALL first
      {{"", "", "de_DE.UTF-8", ""}, true, "de_DE.UTF-8:en"},
      {{"", "fr_FR.UTF-8", "de_DE.UTF-8", ""}, true, "fr_FR.UTF-8:en"},  // then LC_MESSAGES
      {{"en_GB.UTF-8", "C", "", ""}, true, "en_GB.UTF-8:en"},
      {{"", "C", "de_DE.UTF-8", ""}, false, ""},
      {{"", "", "de_AT.UTF-8", "fr:de"}, true, "fr:de:en"},  // LANGUAGE's list first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.lcAll + "|" + c.environment.lcMessages + "|" + c.environment.lang + "|" +
                 c.environment.language);
    const MessagesLanguage chosen = ChooseMessagesLanguage(c.environment);
    EXPECT_EQ(chosen.translated, c.translated);
    EXPECT_EQ(chosen.languages, c.languages);
  }
}

TEST(WithSystemLocale, WindowsLanguageOnlyWhereNoLocaleVariableIsSet) {
  struct {
    LanguageEnvironment environment;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
    const char* windowsLocale;
    bool translated;
    std::string languages;
  } cases[] = {
      {{"", "", "", ""}, "de-DE", true, "de_DE:en"},
      {{"", "", "", "fr:de"}, "de-DE", true, "fr:de:en"},  // LANGUAGE's list first, as on Linux
      {{"", "", "", ""}, "", false, ""},                   // Windows names none: the texts as written
      {{"", "", "C", ""}, "de-DE", false, ""},             // a C locale is the player's choice
      {{"", "", "fr_FR.UTF-8", ""}, "de-DE", true, "fr_FR.UTF-8:en"},
      {{"", "en_GB.UTF-8", "", ""}, "de-DE", true, "en_GB.UTF-8:en"},
      {{"de_AT.UTF-8", "", "", ""}, "en-US", true, "de_AT.UTF-8:en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.lcAll + "|" + c.environment.lcMessages + "|" + c.environment.lang + "|" +
                 c.environment.language + " " + c.windowsLocale);
    const MessagesLanguage chosen = ChooseMessagesLanguage(WithSystemLocale(c.environment, c.windowsLocale));
    EXPECT_EQ(chosen.translated, c.translated);
    EXPECT_EQ(chosen.languages, c.languages);
  }
}

TEST(LocaleFromWindowsName, GettextsFormOfTheSameLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"de-DE", "de_DE"},
      {"de", "de"},
      {"en-US", "en_US"},
      {"DE-de", "de_DE"},
      {"de-DE_phoneb", "de_DE"},  // a sort order
      {"es-419", "es_419"},
      {"sr-Latn-RS", "sr_RS@latin"},
      {"uz-Cyrl-UZ", "uz_UZ@cyrillic"},
      {"zh-Hant", "zh_TW"},
      {"zh-Hans", "zh_CN"},
      {"zh-Hant-HK", "zh_HK"},
      {"ha-Latn-NG", "ha_NG@latin"},
      {"ff-Adlm-SN", "ff_SN"},  // other scripts: the language of the territory
      {"", ""},                 // the invariant locale
      {"x-IV", ""},
      {"qps-ploc", "qps"},
      {"de/../x", ""},
  };
  for (const auto& [windows, gettext] : cases) EXPECT_EQ(LocaleFromWindowsName(windows), gettext) << windows;
}

TEST(CatalogueNames, MostParticularFirstAsGettextSearches) {
  using Names = std::vector<std::string>;
  const std::pair<const char*, Names> cases[] = {
      {"de", {"de"}},
      {"de_DE", {"de_DE", "de"}},
      {"de_DE.UTF-8",
       {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de.UTF-8", "de.utf8", "de"}},  // the character set as given, normalised
      {"de_DE.utf8", {"de_DE.utf8", "de_DE", "de.utf8", "de"}},
      {"de_DE.8859-1", {"de_DE.8859-1", "de_DE.iso88591", "de_DE", "de.8859-1", "de.iso88591", "de"}},
      {"sr_RS@latin", {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
      {"de_AT.utf8@euro",
       {"de_AT.utf8@euro", "de_AT@euro", "de.utf8@euro", "de@euro", "de_AT.utf8", "de_AT", "de.utf8", "de"}},
  };
  for (const auto& [locale, names] : cases) EXPECT_EQ(CatalogueNames(locale), names) << locale;
  // Nothing that a path reads as another folder.
  for (const char* locale : {"", "..", ".", "../de", "de/../..", "de\\..", ".hidden", "de_DE:en", "_DE"})
    EXPECT_EQ(CatalogueNames(locale), Names()) << locale;
}

TEST(CatalogueFolder, BesideTheProgramInABuildElseWhereInstalled) {
  const testing::TempFolder temp;
  const std::filesystem::path program = std::filesystem::current_path() / "games";
  std::filesystem::create_directories(program);
  EXPECT_EQ(CatalogueFolder(program, "../share/locale"), std::filesystem::current_path() / "share/locale");
  std::filesystem::create_directories(program / "locale");
  EXPECT_EQ(CatalogueFolder(program, "../share/locale"), program / "locale");
}

}  // namespace
}  // namespace zarven::lang
