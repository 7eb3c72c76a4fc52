// Writing the table back: every save enters its scores into the table as the file holds it at
// that moment, under a lock, so that two copies of the game never lose each other's entries;
// a file that could not be read is never written over; and a failure or a crash at any step
// of the atomic replace never harms the file already there.
#include "scores/HiscoreFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "tests/support/TempFolder.h"

namespace zarven::scores {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

const std::string kLockFile = LockFileName(kHiscoreFileName);

std::vector<std::uint8_t> ImageOf(const HiscoreTable& table) { return {table.Image().begin(), table.Image().end()}; }

HiscoreTable Defaults() {
  HiscoreTable table;
  SetDefaultHiscores(table);
  return table;
}

// A table such as another copy of the game may have saved: unlike the defaults, with bytes
// that no reader may tidy up.
HiscoreTable Played() {
  HiscoreTable table = Defaults();
  EnterHiscore(table, 900, "other copy");
  EnterHiscore(table, 120, "other copy");
  table.Rank(9).Filler = {1, 2, 3};
  return table;
}

std::string FullPath(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

TEST(SaveHiscoresTest, EntersTheScoresIntoTheFileAsItIsNowAndTheTableBecomesWhatWasSaved) {
  TempFolder folder;
  WriteBytes(kHiscoreFileName, ImageOf(Played()));  // saved by another copy since this one started
  HiscoreTable shown = Defaults();
  EnterHiscore(shown, 500, "alice");  // what this copy shows after its game
  std::vector<UnsavedScore> unsaved{{500, "alice"}};

  ASSERT_EQ(SaveHiscores(shown, unsaved).message, "");
  HiscoreTable expected = Played();
  EnterHiscore(expected, 500, "alice");
  EXPECT_EQ(ReadBytes(kHiscoreFileName), ImageOf(expected));
  EXPECT_EQ(ImageOf(shown), ImageOf(expected));
  EXPECT_TRUE(unsaved.empty());
  EXPECT_EQ(shown.Rank(1).Name(), "OTHER COPY");
  EXPECT_EQ(shown.Rank(2).Name(), "ALICE");

  // Without a file: the defaults with the entry. A score that no longer qualifies changes
  // nothing, and the table still becomes what the file holds.
  std::filesystem::remove(kHiscoreFileName);
  unsaved = {{60, "bob"}};
  ASSERT_EQ(SaveHiscores(shown, unsaved).message, "");
  expected = Defaults();
  EnterHiscore(expected, 60, "bob");
  EXPECT_EQ(ReadBytes(kHiscoreFileName), ImageOf(expected));
  unsaved = {{10, "carol"}};
  ASSERT_EQ(SaveHiscores(shown, unsaved).message, "");
  EXPECT_EQ(ImageOf(shown), ImageOf(expected));
  EXPECT_EQ(ReadBytes(kHiscoreFileName), ImageOf(expected));
  std::vector<std::string> entries = folder.Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{kHiscoreFileName, kLockFile}));  // nothing else left beside it
}

// Two copies of the game, each saving many scores into one file at the same time. Every
// rename that puts a new table in place is numbered in shared memory, with the table and the
// score it entered: each table must be the one before it with that score entered (none lost,
// none entered twice), and every read of the file meanwhile finds one of those tables whole.
TEST(SaveHiscoresTest, TwoCopiesSavingAtOnceLoseNothingAndTheFileIsNeverTorn) {
  TempFolder folder;
  constexpr int kCopies = 2, kSaves = 150;
  struct Record {
    std::int32_t score;
    char name[8];
    std::uint8_t image[HiscoreTable::kImageSize];
  };
  struct Shared {
    std::atomic<int> renames;
    std::atomic<int> ready;
    Record records[kCopies * kSaves];
  };
  void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  auto* shared = new (memory) Shared{};

  // The real calls, numbering each successful rename (it happens under the lock, if any).
  struct NumberingOps : platform::FileOps {
    Shared* shared = nullptr;
    int number = -1;
    int Rename(const char* from, const char* to) override {
      const int result = platform::FileOps::Rename(from, to);
      if (result == 0) number = shared->renames.fetch_add(1);
      return result;
    }
  };

  std::vector<pid_t> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      NumberingOps ops;
      ops.shared = shared;
      shared->ready.fetch_add(1);
      while (shared->ready.load() < kCopies) {
      }
      for (int i = 0; i < kSaves; ++i) {
        HiscoreTable table = Defaults();
        const std::string name = std::string(1, static_cast<char>('A' + copy)) + std::to_string(i);
        std::vector<UnsavedScore> unsaved{{1000 + kCopies * i + copy, name}};
        ops.number = -1;
        if (!SaveHiscores(table, unsaved, kHiscoreFileName, ops).saved) ::_exit(1);
        if (ops.number >= 0) {  // it entered the table and was written
          Record& record = shared->records[ops.number];
          record.score = 1000 + kCopies * i + copy;
          std::snprintf(record.name, sizeof record.name, "%s", name.c_str());
          std::memcpy(record.image, table.Image().data(), HiscoreTable::kImageSize);
        }
      }
      ::_exit(0);
    }
    copies.push_back(pid);
  }

  // Meanwhile: read the file as a third copy would at its start.
  std::set<std::vector<std::uint8_t>> seen;
  for (std::size_t ended = 0; ended < copies.size();) {
    if (std::filesystem::exists(kHiscoreFileName)) seen.insert(ReadBytes(kHiscoreFileName));
    int status = 0;
    if (::waitpid(-1, &status, WNOHANG) > 0) {
      ++ended;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
  }

  const int renames = shared->renames.load();
  EXPECT_GE(renames, kSaves);  // every score is higher than the last of its own copy
  std::set<std::vector<std::uint8_t>> written;
  HiscoreTable table = Defaults();
  for (int n = 0; n < renames; ++n) {
    const Record& record = shared->records[n];
    SCOPED_TRACE(std::string("save ") + std::to_string(n) + ", " + record.name);
    ASSERT_TRUE(EnterHiscore(table, record.score, record.name));
    ASSERT_EQ(ImageOf(table), std::vector<std::uint8_t>(record.image, record.image + HiscoreTable::kImageSize));
    written.insert(ImageOf(table));
  }
  EXPECT_EQ(ReadBytes(kHiscoreFileName), ImageOf(table));
  for (const auto& image : seen) EXPECT_EQ(written.count(image), 1u) << "a read found a table never written whole";
  ::munmap(memory, sizeof(Shared));
}

TEST(SaveHiscoresTest, WhileAnotherCopyHoldsTheLockNothingIsWritten) {
  TempFolder folder;
  WriteBytes(kHiscoreFileName, ImageOf(Played()));
  const int held = ::open(kLockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  HiscoreTable table = Played();
  std::vector<UnsavedScore> unsaved{{5000, "waiting"}};
  int asked = 0;
  const std::string error =
      SaveHiscores(table, unsaved, kHiscoreFileName, platform::SystemFileOps(), [&] { return ++asked < 3; }).message;
  ::close(held);
  EXPECT_EQ(asked, 3);
  EXPECT_NE(error.find("another copy of the game kept " + FullPath(kLockFile) + " locked"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(kHiscoreFileName), ImageOf(Played()));
  EXPECT_EQ(unsaved.size(), 1u);
  ASSERT_EQ(SaveHiscores(table, unsaved).message, "");  // released: the next save writes it
  EXPECT_EQ(table.Rank(1).Name(), "WAITING");
}

// Real file operations, except that reads fail with an I/O error.
struct UnreadableOps : platform::FileOps {
  ssize_t Read(int, void*, std::size_t) override {
    errno = EIO;
    return -1;
  }
};

TEST(SaveHiscoresTest, AFileThatCannotBeReadIsLeftAsItIsAndTheScoreWaits) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
    bool failingReads = false;
  } cases[] = {
      {"a folder", [] { std::filesystem::create_directory(kHiscoreFileName); }, "it is a folder"},
      {"a FIFO", [] { ::mkfifo(kHiscoreFileName, 0600); }, "it is not a regular file"},
      {"a read error", [] { WriteBytes(kHiscoreFileName, ImageOf(Played())); }, std::strerror(EIO), true},
      {"no permission",
       [] {
         WriteBytes(kHiscoreFileName, ImageOf(Played()));
         std::filesystem::permissions(kHiscoreFileName, std::filesystem::perms::none);
       },
       std::strerror(EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "no permission" && ::geteuid() == 0) continue;  // root reads it all the same
    TempFolder folder;
    c.make();
    struct stat before {};
    ASSERT_EQ(::lstat(kHiscoreFileName, &before), 0);

    // At start-up: the defaults, quietly, at once (a FIFO without a writer does not block).
    HiscoreTable table;
    LoadHiscores(table);
    if (!c.failingReads) {
      EXPECT_EQ(ImageOf(table), ImageOf(Defaults()));
    }
    EnterHiscore(table, 700, "dave");
    const std::vector<std::uint8_t> shown = ImageOf(table);
    std::vector<UnsavedScore> unsaved{{700, "dave"}};
    UnreadableOps unreadable;
    const std::string error =
        SaveHiscores(table, unsaved, kHiscoreFileName, c.failingReads ? unreadable : platform::SystemFileOps()).message;

    EXPECT_NE(error.find("The high-score file " + FullPath(kHiscoreFileName) + " could not be read (" + c.reason +
                         "), so it is left as it is"),
              std::string::npos)
        << error;
    struct stat after {};
    ASSERT_EQ(::lstat(kHiscoreFileName, &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ImageOf(table), shown);
    EXPECT_EQ(unsaved.size(), 1u);
    if (S_ISREG(after.st_mode)) {
      std::filesystem::permissions(kHiscoreFileName, std::filesystem::perms::owner_read);
      EXPECT_EQ(ReadBytes(kHiscoreFileName), ImageOf(Played()));
    }
  }
}

// The steps of a replace, in the order they happen.
enum class Step { Create, Write, Fsync, Close, Rename };

struct Injected : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Real file operations, except that one step of writing the new table fails with an error,
// or the process "dies" there (an exception that skips every clean-up, as a crash would). It
// also notes every file opened for writing, which must never be the table's own file.
class FaultyOps : public platform::FileOps {
 public:
  enum class Mode { Fail, CrashBefore, CrashAfter };
  FaultyOps(Step step, Mode mode, int error) : step_(step), mode_(mode), error_(error) {}
  ~FaultyOps() override {
    for (int fd : open_) ::close(fd);
  }

  std::set<std::string> openedForWriting;

  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) != O_RDONLY) openedForWriting.insert(path);
    return Track(platform::FileOps::Open(path, flags, mode));
  }
  int MakeTemp(char* pattern) override {  // only the temporary file's close is a step
    const int fd = Track(Run(Step::Create, [&] { return platform::FileOps::MakeTemp(pattern); }));
    if (fd >= 0) temp_.insert(fd);
    return fd;
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (step_ == Step::Write && mode_ == Mode::Fail && size > 100) {
      return platform::FileOps::Write(fd, data, 100);  // disk full: part of it lands first, then the error
    }
    // Always half at a time, so the writer's loop over short writes is used, and a crash
    // after this step leaves a torn temporary file.
    return Run(Step::Write, [&] { return platform::FileOps::Write(fd, data, size / 2 + 1); });
  }
  int Fsync(int fd) override {
    return Run(Step::Fsync, [&] { return platform::FileOps::Fsync(fd); });
  }
  int Close(int fd) override {
    const bool temporary = temp_.count(fd) != 0;
    open_.erase(fd);
    temp_.erase(fd);
    if (!temporary) return platform::FileOps::Close(fd);
    if (step_ == Step::Close && mode_ == Mode::Fail) {
      platform::FileOps::Close(fd);  // a failed close still releases the descriptor
      errno = error_;
      return -1;
    }
    return Run(Step::Close, [&] { return platform::FileOps::Close(fd); });
  }
  int Rename(const char* from, const char* to) override {
    return Run(Step::Rename, [&] { return platform::FileOps::Rename(from, to); });
  }

 private:
  template <class F>
  auto Run(Step step, F call) -> decltype(call()) {
    if (step != step_) return call();
    switch (mode_) {
      case Mode::Fail: errno = error_; return -1;
      case Mode::CrashBefore: throw Injected("crash");
      case Mode::CrashAfter: call(); throw Injected("crash");
    }
    return call();
  }
  int Track(int fd) {
    if (fd >= 0) open_.insert(fd);
    return fd;
  }

  Step step_;
  Mode mode_;
  int error_;
  std::set<int> open_;
  std::set<int> temp_;
};

struct FaultCase {
  Step step;
  int error;
};

class SaveFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    oldImage = ImageOf(Played());  // the table already on disk
    WriteBytes(kHiscoreFileName, oldImage);
  }
  // Everything in the folder but the table, its lock and litter a crash may leave.
  std::vector<std::string> Others() const {
    std::vector<std::string> others;
    for (const std::string& name : folder.Entries())
      if (name != kHiscoreFileName && name != kLockFile) others.push_back(name);
    return others;
  }
  TempFolder folder;
  std::vector<std::uint8_t> oldImage;
};

TEST_P(SaveFaultTest, AFailedStepKeepsTheFileTheTableAndTheScoreAndTheNextSaveWritesIt) {
  HiscoreTable table = Played();
  EnterHiscore(table, 2000, "erin");
  const std::vector<std::uint8_t> shown = ImageOf(table);
  std::vector<UnsavedScore> unsaved{{2000, "erin"}};
  FaultyOps ops(GetParam().step, FaultyOps::Mode::Fail, GetParam().error);
  const std::string error = SaveHiscores(table, unsaved, kHiscoreFileName, ops).message;

  EXPECT_NE(error.find("Your high score could not be saved to " + FullPath(kHiscoreFileName) + ": "), std::string::npos)
      << error;
  EXPECT_NE(error.find(std::strerror(GetParam().error)), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(kHiscoreFileName), oldImage);
  EXPECT_EQ(Others(), std::vector<std::string>{});  // the temporary file is gone
  EXPECT_EQ(ImageOf(table), shown);
  EXPECT_EQ(unsaved.size(), 1u);
  EXPECT_EQ(ops.openedForWriting.count(kHiscoreFileName), 0u);

  ASSERT_EQ(SaveHiscores(table, unsaved).message, "");
  EXPECT_EQ(ReadBytes(kHiscoreFileName), shown);
}

TEST_P(SaveFaultTest, ACrashAtAnyMomentLeavesTheOldTableOrTheNewOneWhole) {
  for (auto mode : {FaultyOps::Mode::CrashBefore, FaultyOps::Mode::CrashAfter}) {
    SCOPED_TRACE(mode == FaultyOps::Mode::CrashBefore ? "before the step" : "after the step");
    WriteBytes(kHiscoreFileName, oldImage);
    HiscoreTable table = Played();
    std::vector<UnsavedScore> unsaved{{2000, "erin"}};
    HiscoreTable entered = Played();
    EnterHiscore(entered, 2000, "erin");
    {
      FaultyOps ops(GetParam().step, mode, 0);
      EXPECT_THROW(SaveHiscores(table, unsaved, kHiscoreFileName, ops), Injected);
      EXPECT_EQ(ops.openedForWriting.count(kHiscoreFileName), 0u);
    }  // the crashed process's descriptors close, its lock with them

    HiscoreTable loaded;
    LoadHiscores(loaded);
    const bool renamed = GetParam().step == Step::Rename && mode == FaultyOps::Mode::CrashAfter;
    EXPECT_EQ(ImageOf(loaded), renamed ? ImageOf(entered) : oldImage);

    // The next save clears away what the crash left.
    std::vector<UnsavedScore> next{{1, "x"}};
    HiscoreTable again;
    ASSERT_EQ(SaveHiscores(again, next).message, "");
    EXPECT_EQ(Others(), std::vector<std::string>{});
  }
}

std::string StepName(const ::testing::TestParamInfo<FaultCase>& info) {
  static const char* const names[] = {"Create", "Write", "Fsync", "Close", "Rename"};
  return names[static_cast<int>(info.param.step)];
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SaveFaultTest,
                         ::testing::Values(FaultCase{Step::Create, EROFS}, FaultCase{Step::Write, ENOSPC},
                                           FaultCase{Step::Fsync, EIO}, FaultCase{Step::Close, EIO},
                                           FaultCase{Step::Rename, EACCES}),
                         StepName);

TEST(SaveHiscoresTest, TemporaryFilesHaveUniqueNamesAndTheTablesPermissions) {
  TempFolder folder;
  struct Watching : platform::FileOps {
    std::vector<std::string> temps;
    int MakeTemp(char* pattern) override {
      const int fd = platform::FileOps::MakeTemp(pattern);
      temps.emplace_back(pattern);
      return fd;
    }
  } ops;
  HiscoreTable table;
  for (int score : {600, 700}) {
    std::vector<UnsavedScore> unsaved{{score, "x"}};
    ASSERT_EQ(SaveHiscores(table, unsaved, kHiscoreFileName, ops).message, "");
  }
  ASSERT_EQ(ops.temps.size(), 2u);
  EXPECT_NE(ops.temps[0], ops.temps[1]);
  for (const std::string& temp : ops.temps) {
    EXPECT_EQ(temp.rfind(std::string(kHiscoreFileName) + ".tmp.", 0), 0u) << temp;
    EXPECT_EQ(temp.find(std::to_string(::getpid())), std::string::npos) << temp;
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat(kHiscoreFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
}  // namespace zarven::scores
