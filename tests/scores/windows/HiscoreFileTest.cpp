// Writing the table back on Windows: the save replaces a table already there (Windows' rename
// will not), in a folder whose name holds characters beyond any code page, under a Windows
// file lock that another copy holding it keeps the save out of, and two copies saving at once
// lose none of each other's scores.
#include "scores/HiscoreFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "tests/support/TempFolder.h"

namespace zarven::scores {
namespace {

using testing::TempFolder;

std::vector<std::uint8_t> ImageOf(const HiscoreTable& table) { return {table.Image().begin(), table.Image().end()}; }

HiscoreTable Defaults() {
  HiscoreTable table;
  SetDefaultHiscores(table);
  return table;
}

TEST(SaveHiscoresOnWindows, ReplacesTheTableInAFolderOfAnyNameAndLeavesNothingBeside) {
  TempFolder folder;
  const std::filesystem::path own = platform::PathFromUtf8("J\xC3\xBCrgen \xC3\x98ster \xE2\x9C\x93");
  std::filesystem::create_directory(own);
  const std::string file = platform::Utf8(std::filesystem::absolute(own) / kHiscoreFileName);

  HiscoreTable shown = Defaults();
  HiscoreTable expected = Defaults();
  for (const auto& [score, name] : {std::pair{500, "alice"}, std::pair{700, "bob"}}) {  // the second replaces
    std::vector<UnsavedScore> unsaved{{score, name}};
    ASSERT_EQ(SaveHiscores(shown, unsaved, file).message, "");
    EnterHiscore(expected, score, name);
    EXPECT_TRUE(unsaved.empty());
  }
  std::ifstream saved(own / kHiscoreFileName, std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(saved), {}), ImageOf(expected));
  EXPECT_EQ(ImageOf(shown), ImageOf(expected));
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(own))
    entries.push_back(platform::Utf8(entry.path().filename()));
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{kHiscoreFileName, LockFileName(kHiscoreFileName)}));
}

TEST(SaveHiscoresOnWindows, WhileAnotherCopyHoldsTheLockNothingIsWritten) {
  TempFolder folder;
  platform::FileOps& ops = platform::SystemFileOps();
  const int held = ops.Open(LockFileName(kHiscoreFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(held, 0);
  ASSERT_EQ(ops.Lock(held, LOCK_EX | LOCK_NB), 0);
  HiscoreTable table = Defaults();
  std::vector<UnsavedScore> unsaved{{5000, "waiting"}};
  int asked = 0;
  const std::string error = SaveHiscores(table, unsaved, kHiscoreFileName, ops, [&] { return ++asked < 3; }).message;
  ops.Close(held);
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(kHiscoreFileName));
  EXPECT_EQ(unsaved.size(), 1U);

  std::vector<UnsavedScore> again = unsaved;  // the lock let go: the next save writes it
  EXPECT_EQ(SaveHiscores(table, again).message, "");
  EXPECT_EQ(table.Rank(1).Name(), "WAITING");
}

TEST(SaveHiscoresOnWindows, TwoCopiesSavingAtOnceLoseNothing) {
  TempFolder folder;
  // Each copy has its own lock handle, as two processes have: Windows' lock keeps them apart.
  constexpr int kSaves = 12;
  auto copy = [](int first) {
    HiscoreTable table = Defaults();
    for (int i = 0; i < kSaves; ++i) {
      std::vector<UnsavedScore> unsaved{{1000 + 2 * i + first, "copy" + std::to_string(first)}};
      ASSERT_EQ(SaveHiscores(table, unsaved).message, "");
    }
  };
  std::thread one(copy, 0), two(copy, 1);
  one.join();
  two.join();
  HiscoreTable saved;
  LoadHiscores(saved);
  for (int rank = 1; rank <= kHiscoreRanks; ++rank)  // the best nine of both copies' scores, in order
    EXPECT_EQ(saved.Rank(rank).score(), 1000 + 2 * kSaves - rank) << rank;
}

}  // namespace
}  // namespace zarven::scores
