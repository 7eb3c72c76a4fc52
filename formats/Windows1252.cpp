#include "formats/Windows1252.h"

#include <array>
#include <cstdint>
#include <utility>

namespace zarven::formats {

namespace {

// Bytes 0x80 to 0x9F hold typographic characters instead of the C1 controls of Latin-1;
// five of them (0x81, 0x8D, 0x8F, 0x90, 0x9D) are unassigned.
constexpr std::array<std::pair<char32_t, unsigned char>, 27> kHighBlock{{
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
    {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
    {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
}};

char ToWindows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (const auto& [code, byte] : kHighBlock) {
    if (code == c) return static_cast<char>(byte);
  }
  return '?';
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {  // the code page's characters all lie below U+10000
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte, which rules out overlong forms,
    // surrogates and values above U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      out.push_back('?');  // a stray continuation byte or a byte that never starts a character
      ++i;
      continue;
    }
    // Take as much of a well-formed sequence as there is; a broken one counts as one "?".
    std::size_t taken = 1;
    while (taken < length && i + taken < utf8.size()) {
      const auto b = static_cast<unsigned char>(utf8[i + taken]);
      if (taken == 1 ? (b < low || b > high) : !IsContinuation(b)) break;
      c = (c << 6) | (b & 0x3F);
      ++taken;
    }
    out.push_back(taken == length ? ToWindows1252(c) : '?');
    i += taken;
  }
  return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    char32_t c = byte;
    if (byte >= 0x80 && byte <= 0x9F) {
      c = U'?';
      for (const auto& [code, high] : kHighBlock) {
        if (high == byte) c = code;
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace zarven::formats
