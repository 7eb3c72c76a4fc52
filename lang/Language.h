#pragma once
// Choosing the language of the program's texts (lang/Tr.h) from the player's environment, once,
// at the start of main, before any text is made.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zarven::lang {

// The variables gettext reads, each empty when unset.
struct LanguageEnvironment {
  std::string lcAll, lcMessages, lang, language;
};

LanguageEnvironment CurrentLanguageEnvironment();

struct MessagesLanguage {
  // False: every text as written, the game's own (no locale, or the C or POSIX locale).
  bool translated = false;
  // The languages to look in, best first, as gettext's LANGUAGE takes them; English last, so
  // that a language without a catalogue of its own reads English.
  std::string languages;
};

// The messages locale is the first of LC_ALL, LC_MESSAGES and LANG that is set; gettext lets
// LANGUAGE, a list of languages, take its place unless it is the C locale.
MessagesLanguage ChooseMessagesLanguage(const LanguageEnvironment& environment);

// Where the player has no locale variable (none of LC_ALL, LC_MESSAGES and LANG), the locale of
// the system's user interface takes LANG's place: Windows, whose programs have no locale
// variables, names it in its own form, `windowsLocale` ("de-DE"; empty when there is none).
LanguageEnvironment WithSystemLocale(LanguageEnvironment environment, std::string_view windowsLocale);

// A Windows locale name in gettext's form: "de-DE" is "de_DE", "sr-Latn-RS" is "sr_RS@latin"
// (Serbian's catalogues in Latin letters), "zh-Hant" is "zh_TW"; a sort order ("de-DE_phoneb")
// and other scripts are left out, and a name that is not a locale's gives "".
std::string LocaleFromWindowsName(std::string_view windowsLocale);

// The names of the folders where the catalogues of `locale` ("de_AT.UTF-8@euro") may be, most
// particular first, as gettext searches them: with the modifier before without, then with the
// territory before without, then the character set as given, normalised ("utf8"), and without;
// the bare language ("de") last. A name of anything but letters, digits and "_.@-", or with a
// leading dot, gives none: it could lead out of the catalogue folder.
std::vector<std::string> CatalogueNames(std::string_view locale);

// The catalogues of a program in `programFolder`: its `locale` folder in a build's run folder,
// else where they are installed, `installedFromProgram` relative to the program's folder.
std::filesystem::path CatalogueFolder(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& installedFromProgram);

// Takes the messages locale of the player (every other part of the locale stays C), chooses the
// language of the texts, and finds their catalogues in `catalogueFolder`. The texts come as
// UTF-8 whatever the locale's character set. Call before any other thread starts.
//
// With gettext (Linux) it changes this process's LANGUAGE variable. On Windows it reads the
// catalogues itself (lang/MessageCatalogue.h), with the language of the user interface where
// no locale variable is set (WithSystemLocale); what Tr returned before stays valid.
void SetUpLanguage(const std::filesystem::path& catalogueFolder);

}  // namespace zarven::lang
