#pragma once
// Names are stored as single-byte Windows-1252 text; the dialog hands over UTF-8.
#include <string>
#include <string_view>

namespace zarven::formats {

// One byte per character. A character without a Windows-1252 form, and each malformed piece
// of UTF-8, becomes "?".
std::string Utf8ToWindows1252(std::string_view utf8);

}  // namespace zarven::formats
