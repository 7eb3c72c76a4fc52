#include "lang/Language.h"

#ifndef _WIN32
#include <libintl.h>
#endif

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "lang/Tr.h"

namespace zarven::lang {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsCLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool AllOf(std::string_view text, bool (*test)(char)) {
  for (const char c : text)
    if (!test(c)) return false;
  return !text.empty();
}

std::string Cased(std::string_view text, bool upper) {
  std::string cased(text);
  for (char& c : cased)
    c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                : std::tolower(static_cast<unsigned char>(c)));
  return cased;
}

// Splits `text` at the first `separator`: what comes before it, and leaves in `text` what comes
// after (nothing when there is no separator).
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::size_t at = std::min(text.find(separator), text.size());
  const std::string_view taken = text.substr(0, at);
  text.remove_prefix(std::min(at + 1, text.size()));
  return taken;
}

// A locale name's part split off at `separator` (gettext's "_territory", ".codeset" and
// "@modifier"), leaving what came before it in `locale`; empty when there is none.
std::string_view SplitOff(std::string_view& locale, char separator) {
  const std::size_t at = locale.find(separator);
  if (at == std::string_view::npos) return {};
  const std::string_view part = locale.substr(at + 1);
  locale = locale.substr(0, at);
  return part;
}

// gettext's normalised character set: its letters and digits in lower case, "iso" before one of
// digits only ("UTF-8" is "utf8", "8859-1" is "iso88591").
std::string NormalisedCodeset(std::string_view codeset) {
  std::string normalised;
  for (const char c : codeset)
    if (IsLetter(c) || IsDigit(c)) normalised += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return AllOf(normalised, IsDigit) ? "iso" + normalised : normalised;
}

// Only what a locale name is made of; nothing that a path would read as a folder of its own.
bool IsPlainLocaleName(std::string_view locale) {
  if (locale.empty() || locale.front() == '.') return false;
  for (const char c : locale)
    if (!IsLetter(c) && !IsDigit(c) && c != '_' && c != '.' && c != '@' && c != '-') return false;
  return true;
}

}  // namespace

LanguageEnvironment CurrentLanguageEnvironment() {
  return {.lcAll = Variable("LC_ALL"),
          .lcMessages = Variable("LC_MESSAGES"),
          .lang = Variable("LANG"),
          .language = Variable("LANGUAGE")};
}

MessagesLanguage ChooseMessagesLanguage(const LanguageEnvironment& environment) {
  const std::string& locale = !environment.lcAll.empty()        ? environment.lcAll
                              : !environment.lcMessages.empty() ? environment.lcMessages
                                                                : environment.lang;
  if (IsCLocale(locale)) return {};
  return {.translated = true, .languages = (environment.language.empty() ? locale : environment.language) + ":en"};
}

LanguageEnvironment WithSystemLocale(LanguageEnvironment environment, std::string_view windowsLocale) {
  if (environment.lcAll.empty() && environment.lcMessages.empty() && environment.lang.empty())
    environment.lang = LocaleFromWindowsName(windowsLocale);
  return environment;
}

std::string LocaleFromWindowsName(std::string_view windowsLocale) {
  std::string_view rest = windowsLocale.substr(0, windowsLocale.find('_'));  // without a sort order
  const std::string_view language = TakeUntil(rest, '-');
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsLetter)) return "";
  std::string_view script, region;
  while (!rest.empty()) {
    const std::string_view subtag = TakeUntil(rest, '-');
    if (script.empty() && region.empty() && subtag.size() == 4 && AllOf(subtag, IsLetter))
      script = subtag;
    else if (region.empty() &&
             ((subtag.size() == 2 && AllOf(subtag, IsLetter)) || (subtag.size() == 3 && AllOf(subtag, IsDigit))))
      region = subtag;
  }
  const std::string scriptName = Cased(script, false);
  std::string locale = Cased(language, false);
  if (locale == "zh" && region.empty()) region = scriptName == "hant" ? "TW" : scriptName == "hans" ? "CN" : "";
  if (!region.empty()) locale += "_" + Cased(region, true);
  if (scriptName == "latn") locale += "@latin";
  if (scriptName == "cyrl") locale += "@cyrillic";
  return locale;
}

std::vector<std::string> CatalogueNames(std::string_view locale) {
  if (!IsPlainLocaleName(locale)) return {};
  const std::string_view modifier = SplitOff(locale, '@'), codeset = SplitOff(locale, '.'),
                         territory = SplitOff(locale, '_');
  if (locale.empty()) return {};
  const std::string normalised = NormalisedCodeset(codeset);
  enum : unsigned { kNormalised = 1, kCodeset = 2, kTerritory = 4, kModifier = 8 };
  const unsigned present = (modifier.empty() ? 0U : kModifier) | (territory.empty() ? 0U : kTerritory) |
                           (codeset.empty() ? 0U : kCodeset) |
                           (normalised.empty() || normalised == codeset ? 0U : kNormalised);
  std::vector<std::string> names;
  for (unsigned parts = kModifier | kTerritory | kCodeset | kNormalised;; --parts) {
    const bool bothCodesets = (parts & kCodeset) != 0 && (parts & kNormalised) != 0;
    if ((parts & ~present) == 0 && !bothCodesets) {
      std::string name(locale);
      if ((parts & kTerritory) != 0) name.append("_").append(territory);
      if ((parts & kCodeset) != 0) name.append(".").append(codeset);
      if ((parts & kNormalised) != 0) name.append(".").append(normalised);
      if ((parts & kModifier) != 0) name.append("@").append(modifier);
      names.push_back(std::move(name));
    }
    if (parts == 0) break;
  }
  return names;
}

std::filesystem::path CatalogueFolder(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& installedFromProgram) {
  std::error_code error;
  if (std::filesystem::is_directory(programFolder / "locale", error)) return programFolder / "locale";
  return (programFolder / installedFromProgram).lexically_normal();
}

#ifndef _WIN32
// On Windows, SetUpLanguage and Tr are lang/WindowsLanguage.cpp's.
void SetUpLanguage(const std::filesystem::path& catalogueFolder) {
  const MessagesLanguage chosen = ChooseMessagesLanguage(CurrentLanguageEnvironment());
  // Only the messages follow the player's locale. The others stay C, as they always were:
  // a character set other than ASCII would change how SDL names the window to the X server (as
  // a text type that ICCCM readers such as xdotool cannot read) and how Xlib reads the keyboard,
  // and the numbers the program reads (Xft.dpi) are written in the C form.
  const bool localeTaken = std::setlocale(LC_MESSAGES, "") != nullptr;
  if (!chosen.translated) {
    // With a C locale of a character set (C.UTF-8) gettext would still follow LANGUAGE.
    ::unsetenv("LANGUAGE");
  } else {
    ::setenv("LANGUAGE", chosen.languages.c_str(), 1);
    // gettext ignores LANGUAGE while the messages locale is exactly "C", which it stays when the
    // player's locale is not installed on this machine; the language is still the player's.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!localeTaken || messages == nullptr || std::strcmp(messages, "C") == 0) std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  ::bindtextdomain(kTextDomain, catalogueFolder.c_str());
  // UTF-8 whatever the character set, for FLTK and the terminal; also the system's reasons
  // (strerror, from the C library's own catalogue) that the texts take as values.
  ::bind_textdomain_codeset(kTextDomain, "UTF-8");
  ::bind_textdomain_codeset("libc", "UTF-8");
}
#endif

}  // namespace zarven::lang
