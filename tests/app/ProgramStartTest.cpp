// Before the window opens: the command line, and the folder the game runs in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/PlayerFolder.h"
#include "tests/support/TempFolder.h"

namespace zarven::app {
namespace {

namespace fs = std::filesystem;
using Action = CommandLine::Action;

// Each case is one argument list and what parsing it must give, and a case without an action must
// throw UsageError. The window cases set the size rules: each side from 160 to 16384 pixels, "x"
// or "X" between the two numbers, and nothing else around the digits, so a sign, a space, an empty
// side or a third part are all refused. A number too large to fit, such as 99999999999x600, is
// refused as well.
TEST(CommandLine, OptionsAndTheirMistakes) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Action> action;  // none: a mistake
    // Compared only when the action is Play, so the Help and Version cases need no expected size.
    std::optional<platform::WindowSize> window;
  } cases[] = {
      {{}, Action::Play, std::nullopt},
      {{"--help"}, Action::Help, std::nullopt},
      {{"-h"}, Action::Help, std::nullopt},
      {{"--version"}, Action::Version, std::nullopt},
      {{"--window", "800x600"}, Action::Play, platform::WindowSize{800, 600}},
      {{"--window=1920x1080"}, Action::Play, platform::WindowSize{1920, 1080}},
      {{"--window", "160X16384"}, Action::Play, platform::WindowSize{160, 16384}},
      {{"--window", "640x480", "--window", "800x600"}, Action::Play, platform::WindowSize{800, 600}},
      {{"--window", "800x600", "--help"}, Action::Help, std::nullopt},
      {{"--bogus"}, std::nullopt, std::nullopt},
      {{"800x600"}, std::nullopt, std::nullopt},
      {{"-"}, std::nullopt, std::nullopt},
      {{"--window"}, std::nullopt, std::nullopt},
      {{"--window", "159x600"}, std::nullopt, std::nullopt},
      {{"--window", "800x16385"}, std::nullopt, std::nullopt},
      {{"--window", "800x"}, std::nullopt, std::nullopt},
      {{"--window", "x600"}, std::nullopt, std::nullopt},
      {{"--window", "800x600x"}, std::nullopt, std::nullopt},
      {{"--window", "+800x600"}, std::nullopt, std::nullopt},
      {{"--window", "800 x600"}, std::nullopt, std::nullopt},
      {{"--window", "99999999999x600"}, std::nullopt, std::nullopt},
      {{"--window="}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string line;
    // Quotes every argument so the trace tells an empty or spaced argument apart, e.g.
    // {"--window", "800 x600"} shows as '--window' '800 x600'.
    for (const std::string& a : c.args) line += "'" + a + "' ";
    SCOPED_TRACE(line);
    // A missing action marks a mistake: the call must throw, and there is no parsed result to
    // compare.
    if (!c.action) {
      EXPECT_THROW(ParseCommandLine(c.args), UsageError);
      continue;
    }
    const CommandLine parsed = ParseCommandLine(c.args);
    // A later --window replaces an earlier one (640x480 then 800x600 gives 800x600), and --help
    // wins even after a valid window.
    EXPECT_EQ(parsed.action, *c.action);
    if (c.action == Action::Play) {
      EXPECT_EQ(parsed.window, c.window);
    }
  }
  // Gives the UsageError's message, or a text holding none of the searched-for words when parsing
  // succeeds, so each find below fails in that case.
  const auto mistake = [](const std::vector<std::string>& args) {
    try {
      ParseCommandLine(args);
    } catch (const UsageError& e) {
      return std::string(e.what());
    }
    return std::string("no mistake found");
  };
  EXPECT_NE(mistake({"--bogus"}).find("'--bogus'"), std::string::npos);
  // 0x0 is below the 160-pixel minimum, and the message must quote the value as it was given.
  EXPECT_NE(mistake({"--window", "0x0"}).find("'0x0'"), std::string::npos);
  // UsageText takes the program name; only the line naming the --window option is checked here.
  EXPECT_NE(UsageText("zarven3d").find("--window WIDTHxHEIGHT"), std::string::npos);
  // Compared whole, including the final line break.
  EXPECT_EQ(VersionText(), "Zarven 3D 1.0.0\n");
}

// A home folder, an installed data folder and a current folder without data files.
class PlayerFolderTest : public ::testing::Test {
 protected:
  // Declared first so it is built first: root below reads fs::current_path() only after this
  // member exists, and that order follows the order of declaration.
  testing::TempFolder temp;  // also the working folder while the test runs
  fs::path root = fs::current_path();
  fs::path home = root / "home";
  // A system-like data folder under the test's root, so nothing outside the temporary folder is
  // touched.
  fs::path installed = root / "usr/share/games/zarven3d";
  fs::path elsewhere = root / "elsewhere";

  // Makes the three folders and fills the installed one with every data file. Each file holds its
  // own name as text, so reading a link later shows which file it reaches.
  PlayerFolderTest() {
    fs::create_directories(home);
    fs::create_directories(installed);
    fs::create_directories(elsewhere);
    for (const char* name : kDataFiles) Write(installed / name, name);
  }
  // Binary mode keeps the bytes as given, so texts compare exactly.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Keeps only the permission bits (mask 0777) and drops the file-type bits, so a private folder
  // compares equal to 0700.
  static unsigned Mode(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
  }
  // The first value is the XDG data setting and the second the home folder; every test passes the
  // fixture's home unless a case builds its own environment.
  PlayerEnvironment Env(std::optional<std::string> xdg = std::nullopt) const { return {std::move(xdg), home.string()}; }
  // Gives the PlayerFolderError's message, or an empty string when a folder was chosen; used only
  // where the game cannot run at all.
  std::string ErrorOf(const fs::path& current, const fs::path& data, const PlayerEnvironment& env) const {
    try {
      ChooseWorkingFolder(current, data, env);
    } catch (const PlayerFolderError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(PlayerFolderTest, AFolderWithAnyOfTheDataFilesIsUsedAsItIs) {
  // Any one of them, even a broken link: the missing ones are then reported at start-up.
  for (const char* name : {"terrain.bmp", "launch.wav"}) {
    SCOPED_TRACE(name);
    // Cleared each round, so the single file written is the only data file present.
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    Write(elsewhere / name, "mine");
    // The current folder holds a data file, so it is used as it is: the table is named relative to
    // it and there is nothing to warn about.
    const GameFolders folders = ChooseWorkingFolder(elsewhere, installed, Env());
    EXPECT_EQ(folders.working, elsewhere);
    EXPECT_EQ(folders.hiscoreFile, "hiscore.lst");
    EXPECT_EQ(folders.cannotSave, "");
  }
  fs::remove_all(elsewhere);
  fs::create_directories(elsewhere);
  // A dangling symbolic link still counts, because its name is present even though its target is
  // not.
  fs::create_symlink(root / "gone", elsewhere / "killer.3ds");
  EXPECT_EQ(ChooseWorkingFolder(elsewhere, installed, Env()).working, elsewhere);
  // Choosing the current folder makes no private folder under home.
  EXPECT_FALSE(fs::exists(home / ".local"));
  fs::remove(elsewhere / "killer.3ds");
  Write(elsewhere / "hiscore.lst", "");  // a table alone is no game folder
  // hiscore.lst alone does not make the current folder a game folder.
  EXPECT_NE(ChooseWorkingFolder(elsewhere, installed, Env()).working, elsewhere);
}

// Without an XDG setting, or with a relative one, the folder is home/.local/share/zarven3d; an
// absolute setting puts it at that path plus zarven3d. firstNew is where the chain of new folders
// starts, which bounds the mode check below.
TEST_F(PlayerFolderTest, ElsewhereThePlayersPrivateFolderLinksTheInstalledFiles) {
  struct Case {
    std::optional<std::string> xdg;
    fs::path expected;
    fs::path firstNew;  // the first folder the game had to make
  } cases[] = {
      {std::nullopt, home / ".local/share/zarven3d", home / ".local"},
      {"relative/data", home / ".local/share/zarven3d", home / ".local"},  // not absolute: ignored
      {(root / "xdg/data").string(), root / "xdg/data/zarven3d", root / "xdg"},
  };
  // Saved before the first call to prove the home folder's mode is left as it was.
  const unsigned homeMode = Mode(home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Both roots are removed each round, so every folder on the path has to be made anew.
    fs::remove_all(home / ".local");
    fs::remove_all(root / "xdg");
    const GameFolders folders = ChooseWorkingFolder(elsewhere, installed, Env(c.xdg));
    const fs::path folder = folders.working;
    EXPECT_EQ(folder, c.expected);
    EXPECT_EQ(folders.hiscoreFile, "hiscore.lst");
    EXPECT_EQ(folders.cannotSave, "");
    // Walks from the game folder up to firstNew inclusive; in the default case that checks
    // zarven3d, share and .local.
    for (fs::path p = folder;; p = p.parent_path()) {  // every folder made is the player's alone
      EXPECT_EQ(Mode(p), 0700u) << p;
      if (p == c.firstNew) break;
    }
    EXPECT_EQ(Mode(home), homeMode);  // the home folder itself is left alone
    // Each data file becomes a symbolic link to the absolute installed path, and reading through
    // it gives the installed file's text, its own name.
    for (const char* name : kDataFiles) {
      EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
      EXPECT_EQ(fs::read_symlink(folder / name), installed / name);
      EXPECT_EQ(Read(folder / name), name);
    }
    // Nothing is written into the current folder.
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }
}

TEST_F(PlayerFolderTest, EveryStartRefreshesTheLinksAndKeepsWhatThePlayerOwns) {
  // The first call makes the private folder and its links.
  const fs::path folder = ChooseWorkingFolder(elsewhere, installed, Env()).working;
  // Links that are already right are left as they are.
  struct stat before {
  }, after{};
  ::lstat((folder / "terrain.bmp").c_str(), &before);
  EXPECT_EQ(ChooseWorkingFolder(elsewhere, installed, Env()).working, folder);
  ::lstat((folder / "terrain.bmp").c_str(), &after);
  // lstat looks at the link itself, so an unchanged inode number shows the link was not replaced
  // on the second start.
  EXPECT_EQ(after.st_ino, before.st_ino);

  Write(folder / "hiscore.lst", "scores");
  fs::remove(folder / "snow512.jpg");
  // A regular file where a link was counts as the player's own and must survive the refresh.
  Write(folder / "snow512.jpg", "my own snow");  // the player's own picture
  fs::remove(folder / "DB2.mid");                // a link lost
  // An upgrade installs the data elsewhere; the old files go.
  const fs::path upgraded = root / "opt/zarven3d";
  fs::create_directories(upgraded);
  for (const char* name : kDataFiles) Write(upgraded / name, std::string("new ") + name);
  // The old installed files are removed, so every old link now dangles.
  fs::remove_all(installed);

  // The same private folder is chosen: links are pointed at the upgraded files and the lost
  // DB2.mid link is made again, while the regular files snow512.jpg and hiscore.lst are kept.
  EXPECT_EQ(ChooseWorkingFolder(elsewhere, upgraded, Env()).working, folder);
  for (const char* name : kDataFiles) {
    if (std::string(name) == "snow512.jpg") continue;
    EXPECT_EQ(Read(folder / name), std::string("new ") + name);
  }
  EXPECT_EQ(Read(folder / "snow512.jpg"), "my own snow");
  EXPECT_EQ(Read(folder / "hiscore.lst"), "scores");
  for (const auto& entry : fs::directory_iterator(folder))  // no temporary link left behind
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(PlayerFolderTest, WithoutAUsablePlayersFolderTheGamePlaysFromTheInstalledFilesAndSaysWhy) {
  // A regular file, used where the game would need a folder.
  Write(root / "a-file", "");
  const fs::path own = home / ".local/share/zarven3d";
  // named is a fragment that must appear in the warning. An empty hiscoreFile means no table is
  // read; the last case still reads one by its absolute path beneath the XDG setting.
  struct Case {
    PlayerEnvironment env;
    std::string named;
    std::string hiscoreFile;  // where the player's table is read from
  } cases[] = {
      {{std::nullopt, std::nullopt}, "HOME is not set", ""},
      {{std::nullopt, "relative/home"}, "HOME is not set", ""},
      {{std::nullopt, (root / "gone").string()},
       "your home folder " + (root / "gone").string() + " does not exist",
       ""},
      {{std::nullopt, (root / "a-file").string()}, (root / "a-file").string(), ""},
      {{(root / "a-file/data").string(), home.string()},
       "cannot use " + (root / "a-file").string() + " as a folder",
       (root / "a-file/data/zarven3d/hiscore.lst").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const GameFolders folders = ChooseWorkingFolder(elsewhere, installed, c.env);
    // In every case the game falls back to the installed folder.
    EXPECT_EQ(folders.working, installed);
    EXPECT_EQ(folders.hiscoreFile, c.hiscoreFile);
    // rfind from position 0 tests that the warning starts with this text.
    EXPECT_EQ(folders.cannotSave.rfind("Your high scores cannot be saved: ", 0), 0u) << folders.cannotSave;
    EXPECT_NE(folders.cannotSave.find(c.named), std::string::npos) << folders.cannotSave;
  }
  EXPECT_FALSE(fs::exists(root / "gone"));  // a missing home folder is not made
  // Something else where the folder should be.
  fs::create_directories(home / ".local/share");
  // A regular file where the private folder should be.
  Write(own, "");
  GameFolders folders = ChooseWorkingFolder(elsewhere, installed, Env());
  EXPECT_EQ(folders.working, installed);
  // The warning names the path that is in the way.
  EXPECT_NE(folders.cannotSave.find(own.string()), std::string::npos) << folders.cannotSave;
  fs::remove(own);

  // Without the installed files the game cannot run at all.
  EXPECT_NE(ErrorOf(elsewhere, root / "nothing-installed", Env()).find((root / "nothing-installed").string()),
            std::string::npos);

  // Root ignores the mode set below, so the read-only folder could not be shown to fail.
  if (::geteuid() == 0) return;  // permissions bind every user but root
  // A folder that cannot be written: with every link right the game runs there, otherwise
  // from the installed files; either way it reads the player's table and saves none.
  fs::create_directories(own);
  // Makes the private folder with every link right, before write permission is taken away.
  ChooseWorkingFolder(elsewhere, installed, Env());
  fs::permissions(own, fs::perms::owner_read | fs::perms::owner_exec);
  // Every link is already right, so the read-only folder is used as it is, and the table is read
  // relative to it while the warning says it cannot be written.
  folders = ChooseWorkingFolder(elsewhere, installed, Env());
  EXPECT_EQ(folders.working, own);
  EXPECT_EQ(folders.hiscoreFile, "hiscore.lst");
  EXPECT_NE(folders.cannotSave.find("the folder " + own.string() + " cannot be written: "), std::string::npos)
      << folders.cannotSave;
  const fs::path upgraded = root / "opt/zarven3d";
  fs::create_directories(upgraded);
  for (const char* name : kDataFiles) Write(upgraded / name, name);
  // The new install needs the links changed, which the read-only folder forbids, so the game runs
  // from the upgraded files and reads the table by its absolute path inside the private folder.
  folders = ChooseWorkingFolder(elsewhere, upgraded, Env());
  EXPECT_EQ(folders.working, upgraded);
  EXPECT_EQ(folders.hiscoreFile, (own / "hiscore.lst").string());
  EXPECT_NE(folders.cannotSave.find("cannot link " + (own / "terrain.bmp").string()), std::string::npos)
      << folders.cannotSave;
  // The warning says what failed in its own words and carries no raw std::filesystem error text.
  EXPECT_EQ(folders.cannotSave.find("filesystem error"), std::string::npos);
  // Gives back write permission, without which the files inside the folder could not be deleted.
  fs::permissions(own, fs::perms::owner_all);
}

}  // namespace
}  // namespace zarven::app
