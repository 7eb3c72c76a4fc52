// The table's routines against the file's bytes and the nine lines of the list it hands out.
#include "scores/HiscoreTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/support/TempFolder.h"

namespace zarven::scores {
namespace {

using testing::TempFolder;

class HiscoresTest : public ::testing::Test {
 protected:
  static std::vector<std::string> Texts(const HiscoreTable& table) {
    const auto lines = HiscoreList(table);
    return {lines.begin(), lines.end()};
  }

  // The default table, as LoadHiscores makes it without a file.
  static HiscoreTable Defaults() {
    TempFolder empty;
    HiscoreTable table;
    LoadHiscores(table);
    return table;
  }

  static std::vector<std::uint8_t> ImageOf(const HiscoreTable& table) {
    return {table.Image().begin(), table.Image().end()};
  }

  TempFolder folder;
};

TEST_F(HiscoresTest, WithoutAFileTheNineDefaultLinesShowExactly) {
  HiscoreTable table;
  LoadHiscores(table);
  EXPECT_EQ(Texts(table),
            (std::vector<std::string>{"       450     EMPTY", "       400     EMPTY", "       350     EMPTY",
                                      "       300     EMPTY", "       250     EMPTY", "       200     EMPTY",
                                      "       150     EMPTY", "       100     EMPTY", "        50     EMPTY"}));
  // Every byte beyond the scores, lengths and "EMPTY" stays zero.
  for (int rank = 1; rank <= 9; ++rank) {
    const HiscoreEntry& entry = table.Rank(rank);
    EXPECT_TRUE(std::all_of(entry.NameChars.begin() + 5, entry.NameChars.end(), [](char c) { return c == 0; }));
    EXPECT_EQ(entry.Filler, (std::array<std::uint8_t, 3>{0, 0, 0}));
  }
}

TEST(PadScoreTest, RightAlignsInTenThenPadsToFifteen) {
  EXPECT_EQ(PadScore("0"), "         0     ");
  EXPECT_EQ(PadScore("-50"), "       -50     ");
  EXPECT_EQ(PadScore("2147483647"), "2147483647     ");
  EXPECT_EQ(PadScore("-2147483648"), "-2147483648    ");  // eleven characters: nothing in front
}

// The file's bytes lie over the defaults from the first byte on, however long the file is.
TEST_F(HiscoresTest, FileBytesReplaceExactlyTheLeadingBytesOfTheDefaults) {
  const std::vector<std::uint8_t> defaults = ImageOf(Defaults());
  for (std::size_t size : {0u, 30u, 252u, 300u}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> file(size);
    for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<std::uint8_t>(0xA0 + i * 7);
    testing::WriteBytes(kHiscoreFileName, file);

    HiscoreTable table;
    LoadHiscores(table);
    std::vector<std::uint8_t> expected = defaults;
    std::copy_n(file.begin(), std::min<std::size_t>(size, 252), expected.begin());
    EXPECT_EQ(ImageOf(table), expected);
  }
}

TEST_F(HiscoresTest, ThirtyByteFileMixesRankTwoScoreBytes) {
  std::vector<std::uint8_t> file(30, 0);
  file[0] = 0x10, file[1] = 0x27;  // rank 1: 10000
  file[4] = 3, file[5] = 'A', file[6] = 'B', file[7] = 'C';
  file[28] = 0xFF, file[29] = 0xFF;  // rank 2: two low-order bytes only
  testing::WriteBytes(kHiscoreFileName, file);
  HiscoreTable table;
  LoadHiscores(table);
  const auto lines = HiscoreList(table);
  EXPECT_EQ(lines[0], "     10000     ABC");
  EXPECT_EQ(lines[1], "     65535     EMPTY");  // the high-order bytes of 400 are zero
  EXPECT_EQ(lines[2], "       350     EMPTY");
}

TEST_F(HiscoresTest, AFolderNamedLikeTheFileLeavesTheDefaults) {
  std::filesystem::create_directory(kHiscoreFileName);
  HiscoreTable table;
  LoadHiscores(table);
  EXPECT_EQ(ImageOf(table), ImageOf(Defaults()));
}

TEST_F(HiscoresTest, AnOverlongNameShowsOnlyItsOwnTwentyCharacters) {
  // Rank 1 claims 255 characters; its filler and rank 2 hold letters that must not show.
  std::vector<std::uint8_t> file(56, 'X');
  file[0] = 100, file[1] = 0, file[2] = 0, file[3] = 0;
  file[4] = 255;
  std::copy_n("ABCDEFGHIJKLMNOPQRST", 20, file.begin() + 5);
  testing::WriteBytes(kHiscoreFileName, file);
  HiscoreTable table;
  LoadHiscores(table);
  EXPECT_EQ(HiscoreList(table)[0], "       100     ABCDEFGHIJKLMNOPQRST");
}

struct EnterCase {
  const char* what;
  std::array<std::int32_t, 9> before;
  std::int32_t score;
  int place;  // 0: not entered
};

class EnterHiscoreTest : public HiscoresTest, public ::testing::WithParamInterface<EnterCase> {};

constexpr std::array<std::int32_t, 9> kDefaultScores{450, 400, 350, 300, 250, 200, 150, 100, 50};

TEST_P(EnterHiscoreTest, EntersBelowEveryScoreAtLeastAsHighAndMovesWholeEntriesDown) {
  const EnterCase& c = GetParam();
  HiscoreTable table = Defaults();
  for (int rank = 1; rank <= 9; ++rank) {
    HiscoreEntry& entry = table.Rank(rank);
    entry.SetScore(c.before[static_cast<std::size_t>(rank - 1)]);
    // Distinct bytes in every entry, up to the filler, to see whole entries move.
    entry.NameChars[19] = static_cast<char>('a' + rank);
    entry.Filler = {static_cast<std::uint8_t>(rank), 0x55, 0xAA};
  }
  const HiscoreTable old = table;

  const bool entered = EnterHiscore(table, c.score, "Noname");

  EXPECT_EQ(entered, c.place != 0);
  const int place = c.place == 0 ? 10 : c.place;
  for (int rank = 1; rank <= 9; ++rank) {
    SCOPED_TRACE(rank);
    const HiscoreEntry& now = table.Rank(rank);
    if (rank < place) {
      EXPECT_EQ(0, std::memcmp(&now, &old.Rank(rank), sizeof now));
    } else if (rank > place) {
      EXPECT_EQ(0, std::memcmp(&now, &old.Rank(rank - 1), sizeof now));
    } else {
      EXPECT_EQ(now.score(), c.score);
      EXPECT_EQ(now.Name(), "NONAME");
    }
  }
  EXPECT_EQ(HiscoreList(table)[8], PadScore(std::to_string(table.Rank(9).score())) + table.Rank(9).Name());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterHiscoreTest,
    ::testing::Values(
        EnterCase{"50 equals rank 9", kDefaultScores, 50, 0}, EnterCase{"51 takes rank 9", kDefaultScores, 51, 9},
        EnterCase{"450 goes below the 450", kDefaultScores, 450, 2},
        EnterCase{"451 takes rank 1", kDefaultScores, 451, 1},
        EnterCase{"0 over positive scores", kDefaultScores, 0, 0},
        EnterCase{"0 below a negative rank 9", {9, 8, 7, 6, 5, 4, 3, 2, -1}, 0, 9},
        EnterCase{"negative below a lower negative", {0, -1, -2, -3, -4, -5, -6, -7, -8}, -2, 4},
        EnterCase{"equal scores go below", {500, 400, 400, 300, 200, 100, 90, 80, 70}, 400, 4},
        EnterCase{"unsorted: below the lowest at least as high", {100, 300, 200, 500, 40, 30, 20, 10, 5}, 150, 5},
        EnterCase{"unsorted: rank 1 when none is as high", {100, 300, 200, 500, 40, 30, 20, 10, 5}, 501, 1}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(HiscoresTest, TheNameIsUpperCasedForAToZOnlyAndCutToTwenty) {
  struct {
    std::string playerName, stored;
  } cases[] = {
      {"Noname", "NONAME"},
      {"", ""},
      {"j\xFCrgen \xE9t\xE9", "J\xFCRGEN \xE9T\xE9"},  // accented letters keep their case
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playerName);
    HiscoreTable table = Defaults();
    EnterHiscore(table, 1000, c.playerName);
    EXPECT_EQ(table.Rank(1).Name(), c.stored);
  }
}

// The font has only space to "Z": the list shows each letter it lacks in the nearest form it
// has, and keeps the line no longer than the longest stored name makes it. The table itself
// keeps the name as it was typed.
TEST_F(HiscoresTest, TheListShowsLettersBeyondTheFontInTheirNearestForms) {
  struct {
    std::string stored, shown;
  } cases[] = {
      {"J\xFCRGEN", "JUERGEN"},
      {"\xC4\xD6\xDC\xE4\xF6\xFC\xDF", "AEOEUEAEOEUESS"},
      {"\xC0\xC1\xC2\xC3\xC5\xE0\xE5 \xC6\xE6 \xC7\xE7", "AAAAAAA AEAE CC"},
      {"\xC8\xC9\xCA\xCB\xE9 \xCC\xCD\xCE\xCF\xEF", "EEEEE IIIII"},
      {"\xD0\xF0\xD1\xF1 \xD2\xD3\xD4\xD5\xD8\xF8", "DDNN OOOOOO"},
      {"\xD9\xDA\xDB\xFA \xDD\xFD\xFF\x9F \xDE\xFE", "UUUU YYYY THTH"},
      {"\x8A\x9A\x8E\x9E\x8C\x9C\x83", "SSZZOEOEF"},
      {"noname", "NONAME"},  // a table edited by hand: lower case ASCII too
      // Characters without such a form stay as they are (drawn as today: an empty cell).
      {"A\x80\xD7\xF7\xB5[_~", "A\x80\xD7\xF7\xB5[_~"},
      {"EMPTY", "EMPTY"},
      {"", ""},
      // Longer forms never reach past the 20-character name column.
      {"\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF", "SSSSSSSSSSSSSSSSSSSS"},
      {"ABCDEFGHIJKLMNOPQRS\xC4", "ABCDEFGHIJKLMNOPQRSA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    HiscoreTable table = Defaults();
    table.Rank(1).NameLength = static_cast<std::uint8_t>(c.stored.size());
    std::copy(c.stored.begin(), c.stored.end(), table.Rank(1).NameChars.begin());
    const std::vector<std::uint8_t> image = ImageOf(table);
    EXPECT_EQ(HiscoreList(table)[0], "       450     " + c.shown);
    EXPECT_EQ(ImageOf(table), image);
  }
}

TEST_F(HiscoresTest, BytesBeyondTheNewNameAndTheFillerKeepWhatThePlaceHeld) {
  HiscoreTable table = Defaults();
  table.Rank(9).Filler = {1, 2, 3};
  EnterHiscore(table, 60, "ab");  // replaces rank 9 in place
  const HiscoreEntry& entry = table.Rank(9);
  EXPECT_EQ(entry.NameLength, 2);
  EXPECT_EQ(std::string(entry.NameChars.data(), 5), "ABPTY");
  EXPECT_EQ(entry.Filler, (std::array<std::uint8_t, 3>{1, 2, 3}));
}

TEST_F(HiscoresTest, ALaterEqualScoreStandsDirectlyBelowTheEarlierOne) {
  HiscoreTable table = Defaults();
  EnterHiscore(table, 320, "first");
  EnterHiscore(table, 320, "second");
  const auto lines = HiscoreList(table);
  EXPECT_EQ(lines[3], "       320     FIRST");
  EXPECT_EQ(lines[4], "       320     SECOND");
  EXPECT_EQ(lines[5], "       300     EMPTY");
}

}  // namespace
}  // namespace zarven::scores
