#pragma once
// The player's language: every text the program shows a player goes through Tr, which looks it
// up in the message catalogue of the language SetUpLanguage chose (lang/Language.h). A text that
// has no translation, and every text before SetUpLanguage or in the C locale, comes back as
// written here.
//
// The texts written here are the msgids of po/zarven3d.pot: the German dialog texts and the
// English messages, exactly as the game shows them without a translation. A text with values
// in it is one whole sentence with a placeholder for each value (Fill), never a sentence glued
// from pieces, so that a translator sees the whole sentence and may reorder its values.
//
// On Linux the lookup is gettext's, which the C library carries. On Windows, whose C library
// has none, it is the program's own (lang/WindowsLanguage.cpp), in the same compiled catalogues
// (the .mo files the build makes from po/, read by lang/MessageCatalogue.h).
#ifndef _WIN32
#include <libintl.h>
#endif

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zarven::lang {

// The catalogues' name: <catalogue folder>/<language>/LC_MESSAGES/zarven3d.mo.
inline constexpr const char* kTextDomain = "zarven3d";

// `text` in the player's language; the text returned lives as long as the program. Never give
// it an empty text (gettext answers that with the catalogue's header).
#ifdef _WIN32
const char* Tr(const char* text);
#else
inline const char* Tr(const char* text) { return ::dgettext(kTextDomain, text); }
#endif

// `format` with its placeholders filled in: each "%s" takes the next of `values`, "%N$s" the
// Nth (from 1, so that a translation may put them in another order), and "%%" is one "%".
// Anything else is kept as it stands, and a placeholder without a value is left empty, so a
// faulty translation can garble its own sentence but nothing more.
inline std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string filled;
  filled.reserve(format.size() + 32);
  std::size_t next = 0;
  const auto value = [&values](std::size_t index) {
    return index < values.size() ? *(values.begin() + index) : std::string_view();
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      filled += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      filled += '%';
      ++i;
    } else if (format[i + 1] == 's') {
      filled += value(next++);
      ++i;
    } else {
      std::size_t end = i + 1, number = 0;
      while (end < format.size() && format[end] >= '0' && format[end] <= '9' && number < 1000)
        number = number * 10 + static_cast<std::size_t>(format[end++] - '0');
      if (number > 0 && format.substr(end, 2) == "$s") {
        filled += value(number - 1);
        i = end + 1;
      } else {
        filled += format[i];
      }
    }
  }
  return filled;
}

}  // namespace zarven::lang
