// The player's language on Windows, whose C library has no gettext: the program reads the
// compiled catalogues itself (lang/MessageCatalogue.h) and looks each text up in them.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "lang/Language.h"
#include "lang/MessageCatalogue.h"
#include "lang/Tr.h"

namespace zarven::lang {
namespace {

// The catalogues SetUpLanguage chose, none before it. Each set it makes is kept for the life of
// the program, never freed: the texts Tr returned point into it.
std::atomic<const Catalogues*> chosenCatalogues{nullptr};

// The language of the user's interface as Windows names it ("de-DE"), else the user's locale;
// empty when Windows names neither. Locale names are ASCII.
std::string UserInterfaceLocale() {
  std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
  int length = ::LCIDToLocaleName(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), name.data(),
                                  static_cast<int>(name.size()), 0);
  if (length <= 0) length = ::GetUserDefaultLocaleName(name.data(), static_cast<int>(name.size()));
  std::string ascii;
  if (length <= 0) return ascii;
  for (const wchar_t c : std::wstring_view(name.data()))
    if (c > 0 && c < 0x80) ascii += static_cast<char>(c);
  return ascii;
}

}  // namespace

const char* Tr(const char* text) {
  const Catalogues* catalogues = chosenCatalogues.load(std::memory_order_acquire);
  if (catalogues == nullptr || text == nullptr) return text;
  const char* translation = catalogues->Find(text);
  return translation != nullptr ? translation : text;
}

void SetUpLanguage(const std::filesystem::path& catalogueFolder) {
  const MessagesLanguage chosen =
      ChooseMessagesLanguage(WithSystemLocale(CurrentLanguageEnvironment(), UserInterfaceLocale()));
  // Kept for ever, as the comment on chosenCatalogues says; made once in a normal run.
  const Catalogues* catalogues =
      chosen.translated ? new Catalogues(catalogueFolder, chosen.languages) : new Catalogues();
  chosenCatalogues.store(catalogues, std::memory_order_release);
}

}  // namespace zarven::lang
