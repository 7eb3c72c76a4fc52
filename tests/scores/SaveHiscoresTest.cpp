// Writing the table back: a round trip through LoadHiscores, and a failure or a crash at any
// step of the atomic replace never harms the file already there.
#include "scores/SaveHiscores.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "tests/scores/TempFolder.h"

namespace zarven::scores {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::vector<std::uint8_t> ImageOf(const THiscoreTable& table) { return {table.Image().begin(), table.Image().end()}; }

// A table whose every byte differs from the defaults' and that no reader may tidy up.
THiscoreTable Unusual() {
  THiscoreTable table;
  auto image = table.Image();
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(251 - i);
  table.Rank(1).SetScore(-123456);
  table.Rank(2).NameLength = 255;
  return table;
}

TEST(SaveHiscoresTest, WritesTheImageThatLoadHiscoresReadsBackUnchanged) {
  TempFolder folder;
  WriteBytes(kHiscoreFileName, std::vector<std::uint8_t>(300, 7));  // a longer file is replaced whole
  const THiscoreTable saved = Unusual();
  ASSERT_TRUE(SaveHiscores(saved));

  EXPECT_EQ(ReadBytes(kHiscoreFileName), ImageOf(saved));
  THiscoreTable loaded;
  LoadHiscores(loaded);
  EXPECT_EQ(ImageOf(loaded), ImageOf(saved));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{kHiscoreFileName});  // nothing left beside it
}

TEST(SaveHiscoresTest, AFolderThatCannotBeWrittenGivesOneLineAndNoFile) {
  TempFolder folder;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveHiscores(Unusual(), "missing/hiscore.lst"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("missing/hiscore.lst"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(folder.Entries().empty());
}

// The steps of a replace, in the order they happen.
enum class Step { Create, Write, Fsync, Close, Rename };

struct Injected : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Real file operations, except that one step fails with an error, or the process "dies"
// there (an exception that skips every clean-up, as a crash would). It also notes every file
// opened for writing, which must never be the table's own file.
class FaultyOps : public FileOps {
 public:
  enum class Mode { Fail, CrashBefore, CrashAfter };
  FaultyOps(Step step, Mode mode, int error) : step_(step), mode_(mode), error_(error) {}
  ~FaultyOps() override {
    for (int fd : open_) ::close(fd);
  }

  std::set<std::string> openedForWriting;

  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) != O_RDONLY) openedForWriting.insert(path);
    return Track(Run(Step::Create, [&] { return FileOps::Open(path, flags, mode); }));
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (step_ == Step::Write && mode_ == Mode::Fail && size > 100) {
      return FileOps::Write(fd, data, 100);  // disk full: part of it lands first, then the error
    }
    // Always half at a time, so the writer's loop over short writes is used, and a crash
    // after this step leaves a torn temporary file.
    return Run(Step::Write, [&] { return FileOps::Write(fd, data, size / 2 + 1); });
  }
  int Fsync(int fd) override { return Run(Step::Fsync, [&] { return FileOps::Fsync(fd); }); }
  int Close(int fd) override {
    open_.erase(fd);
    if (step_ == Step::Close && mode_ == Mode::Fail) {
      FileOps::Close(fd);  // a failed close still releases the descriptor
      errno = error_;
      return -1;
    }
    return Run(Step::Close, [&] { return FileOps::Close(fd); });
  }
  int Rename(const char* from, const char* to) override {
    return Run(Step::Rename, [&] { return FileOps::Rename(from, to); });
  }

 private:
  template <class F>
  auto Run(Step step, F call) -> decltype(call()) {
    if (step != step_) return call();
    switch (mode_) {
      case Mode::Fail:
        errno = error_;
        return -1;
      case Mode::CrashBefore:
        throw Injected("crash");
      case Mode::CrashAfter:
        call();
        throw Injected("crash");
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
};

struct FaultCase {
  Step step;
  int error;
};

class SaveFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    THiscoreTable old;
    LoadHiscores(old);  // the defaults stand for the table already on disk
    oldImage = ImageOf(old);
    WriteBytes(kHiscoreFileName, oldImage);
  }
  TempFolder folder;
  std::vector<std::uint8_t> oldImage;
};

TEST_P(SaveFaultTest, AFailedStepKeepsTheOldFileAndTheTableAndSaysSoOnce) {
  const THiscoreTable table = Unusual();
  FaultyOps ops(GetParam().step, FaultyOps::Mode::Fail, GetParam().error);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveHiscores(table, kHiscoreFileName, ops));
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(kHiscoreFileName), std::string::npos) << err;
  EXPECT_NE(err.find(std::strerror(GetParam().error)), std::string::npos) << err;
  EXPECT_EQ(ReadBytes(kHiscoreFileName), oldImage);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{kHiscoreFileName});  // the temporary file is gone
  EXPECT_EQ(ImageOf(table), ImageOf(Unusual()));
  EXPECT_EQ(ops.openedForWriting.count(kHiscoreFileName), 0u);
}

TEST_P(SaveFaultTest, ACrashAtAnyMomentLeavesTheOldTableOrTheNewOneWhole) {
  const THiscoreTable table = Unusual();
  for (auto mode : {FaultyOps::Mode::CrashBefore, FaultyOps::Mode::CrashAfter}) {
    SCOPED_TRACE(mode == FaultyOps::Mode::CrashBefore ? "before the step" : "after the step");
    WriteBytes(kHiscoreFileName, oldImage);
    FaultyOps ops(GetParam().step, mode, 0);
    EXPECT_THROW(SaveHiscores(table, kHiscoreFileName, ops), Injected);

    THiscoreTable loaded;
    LoadHiscores(loaded);
    const auto image = ImageOf(loaded);
    const bool renamed = GetParam().step == Step::Rename && mode == FaultyOps::Mode::CrashAfter;
    EXPECT_EQ(image, renamed ? ImageOf(table) : oldImage);
    EXPECT_EQ(ops.openedForWriting.count(kHiscoreFileName), 0u);
    for (const std::string& name : folder.Entries()) {
      if (name != kHiscoreFileName) std::filesystem::remove(name);  // litter a crash may leave
    }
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

TEST(SaveHiscoresTest, ALeftoverTemporaryFileOfAnEarlierCrashDoesNotBlockTheWrite) {
  TempFolder folder;
  WriteBytes(std::string(kHiscoreFileName) + ".tmp." + std::to_string(::getpid()), {1, 2, 3});
  const THiscoreTable table = Unusual();
  ASSERT_TRUE(SaveHiscores(table));
  EXPECT_EQ(ReadBytes(kHiscoreFileName), ImageOf(table));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{kHiscoreFileName});
}

}  // namespace
}  // namespace zarven::scores
