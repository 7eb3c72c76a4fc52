// The dialog's UTF-8 text as the single-byte names the table stores.
#include "formats/Windows1252.h"

#include <gtest/gtest.h>

namespace zarven::formats {
namespace {

TEST(Utf8ToWindows1252Test, OneBytePerCharacterAndQuestionMarksForTheRest) {
  // Each case pairs UTF-8 text with the bytes it should give: a character in the code page becomes
  // its one byte, a well-formed character outside it becomes one '?', and a malformed sequence
  // gives one '?' per byte, except a cut-off sequence, which gives a single '?' for all its bytes.
  struct {
    const char* what;
    std::string utf8, expected;
  } cases[] = {
      {"ASCII", "Noname 12", "Noname 12"},
      {"Latin-1 letters", "J\xC3\xBCrgen", "J\xFCrgen"},
      {"top of Latin-1", "\xC3\xBF\xC2\xA0", "\xFF\xA0"},
      {"typographic block", "\xE2\x82\xAC\xE2\x80\x94\xC5\xB8\xC5\xA0", "\x80\x97\x9F\x8A"},
      {"C1 control has no form", "a\xC2\x81z", "a?z"},
      {"outside the code page", "\xE4\xB8\xAD\xF0\x9F\x98\x80.", "??."},
      {"stray continuation byte", "a\x80z", "a?z"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"cut-off sequence mid-text", "\xE2\x82z", "?z"},
      {"cut-off sequence at the end", "ab\xC3", "ab?"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(formats::Utf8ToWindows1252(c.utf8), c.expected);
  }
}

TEST(Windows1252ToUtf8Test, EveryAssignedByteComesBackThroughUtf8) {
  std::string all;
  // Byte 0 is left out, so the loop yields the 255 bytes from 1 to 255.
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  std::string assigned;
  for (const char c : all) {
    // The five bytes with no character are dropped, leaving 250, since each would come back as '?'
    // instead of itself.
    if (std::string("\x81\x8D\x8F\x90\x9D").find(c) == std::string::npos) assigned.push_back(c);
  }
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(assigned)), assigned);
  EXPECT_EQ(Windows1252ToUtf8("J\xFCrgen \x80\x9F"), "J\xC3\xBCrgen \xE2\x82\xAC\xC5\xB8");
  EXPECT_EQ(Windows1252ToUtf8("a\x81\x9Dz"), "a??z");  // unassigned
}

}  // namespace
}  // namespace zarven::formats
