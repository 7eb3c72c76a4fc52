#include "lang/Language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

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

std::filesystem::path CatalogueFolder(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& installedFromProgram) {
  std::error_code error;
  if (std::filesystem::is_directory(programFolder / "locale", error)) return programFolder / "locale";
  return (programFolder / installedFromProgram).lexically_normal();
}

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

}  // namespace zarven::lang
