#pragma once
// Names are stored as single-byte Windows-1252 text; the dialog and the settings file hold
// UTF-8.
#include <string>
#include <string_view>

namespace zarven::formats {

// One byte per character. A character without a Windows-1252 form, and each malformed piece
// of UTF-8, becomes "?".
std::string Utf8ToWindows1252(std::string_view utf8);

// Each byte as its character in UTF-8; the five bytes the code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become "?".
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace zarven::formats
