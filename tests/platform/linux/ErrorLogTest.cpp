// The log of the error output: every writer's lines reach both the terminal and the file,
// the previous run's file is kept, and a crash loses nothing.
#include "platform/ErrorLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/TempFolder.h"

namespace zarven::platform {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The error output goes to `terminal` (a file standing in for it) for the life of the object.
class ErrorOutputTo {
 public:
  explicit ErrorOutputTo(int terminal) : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    ::dup2(terminal, STDERR_FILENO);
  }
  ~ErrorOutputTo() {
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  ErrorOutputTo(const ErrorOutputTo&) = delete;
  ErrorOutputTo& operator=(const ErrorOutputTo&) = delete;

 private:
  int saved_;
};

class ErrorLogTest : public ::testing::Test {
 protected:
  testing::TempFolder temp;
  const fs::path folder = fs::current_path();
  const fs::path log = folder / "zarven3d.log";
  const fs::path terminal = folder / "terminal";
};

TEST_F(ErrorLogTest, EveryWritersLinesReachTheTerminalAndTheFileAndThePreviousRunIsKept) {
  std::ofstream(log) << "the previous run\n";
  std::ofstream(log.string() + ".old") << "the run before that\n";
  const int fd = ::open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  {
    const ErrorOutputTo redirected(fd);
    ErrorLog errorLog(log.string(), "Zarven 3D");
    ASSERT_EQ(errorLog.Problem(), "");
    std::fputs("Zarven 3D: through stdio\n", stderr);
    ASSERT_EQ(::write(STDERR_FILENO, "a library's own write\n", 22), 22);
    std::thread([] { std::fputs("from another thread\n", stderr); }).join();
    errorLog.Finish();
    std::fputs("after the log has finished\n", stderr);
  }
  ::close(fd);
  const std::string lines = "Zarven 3D: through stdio\na library's own write\nfrom another thread\n";
  EXPECT_EQ(Read(terminal), lines + "after the log has finished\n");
  EXPECT_EQ(Read(log), lines);
  EXPECT_EQ(Read(log.string() + ".old"), "the previous run\n");
  struct stat status {};
  ASSERT_EQ(::stat(log.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);  // it may name the player's files
}

TEST_F(ErrorLogTest, WithoutAFileTheErrorOutputStaysAsItWasAndTheProblemNamesTheFile) {
  const fs::path missing = folder / "no such folder" / "zarven3d.log";
  fs::create_directory(log);  // a folder where the file should be
  const int fd = ::open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  {
    const ErrorOutputTo redirected(fd);
    for (const fs::path& file : {missing, log}) {
      ErrorLog errorLog(file.string(), "Zarven 3D");
      EXPECT_EQ(errorLog.Problem().rfind("cannot write the log " + file.string() + ": ", 0), 0u) << errorLog.Problem();
      std::fputs("still on the terminal\n", stderr);
    }
  }
  ::close(fd);
  EXPECT_EQ(Read(terminal), "still on the terminal\nstill on the terminal\n");
  EXPECT_TRUE(fs::is_directory(log));
  EXPECT_FALSE(fs::exists(log.string() + ".old"));
}

// The last words before a crash are the ones a report needs: neither the terminal nor the file
// loses them, though the program never gets to finish its log.
TEST_F(ErrorLogTest, LinesWrittenJustBeforeACrashReachBothOutputs) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  std::fflush(nullptr);
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {  // the program that crashes, its error output a pipe to the test
    ::close(pipeEnds[0]);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[1]);
    ErrorLog errorLog(log.string(), "Zarven 3D");
    std::fputs("last words\n", stderr);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
  }
  ::close(pipeEnds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFSIGNALED(status));
  // The terminal's pipe ends once the copier has written everything and ended too.
  std::string seen;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno != EINTR) break;
    if (got > 0) seen.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  EXPECT_EQ(seen, "last words\n");
  EXPECT_EQ(Read(log), "last words\n");  // the copier wrote it before it ended
}

}  // namespace
}  // namespace zarven::platform
