// The settings kept between runs: what reading a file gives, what writing keeps, where the
// files lie.
#include "app/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/PlayerFolder.h"
#include "tests/support/TempFolder.h"

namespace zarven::app {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since the settings file lies two folders below root.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// temp is declared first, so root and file are taken from the temporary folder; the config folders
// do not exist until a test makes them.
class SettingsFileTest : public ::testing::Test {
 protected:
  testing::TempFolder temp;
  const fs::path root = fs::current_path();
  const fs::path file = root / "config/zarven3d/zarven3d.conf";
};

// Defaults, as the cases show, are no name, not muted, full screen and no window size. Whitespace
// around key and value is dropped, but quotes keep inner spaces (" Ann "); values ignore case (NO,
// 800X600); unknown keys are skipped silently. A bad line or value gets its default and a warning
// naming only the first fault, and later lines are still read.
TEST_F(SettingsFileTest, ReadingGivesEachGoodValueAndTheDefaultForEachBadOne) {
  const std::string named = file.string() + ": ";
  struct Case {
    const char* what;
    std::string text;
    // A nullptr name expects no name at all, unlike "", which expects an empty name.
    const char* name;  // nullptr: none
    bool muted, fullScreen;
    std::optional<platform::WindowSize> window;
    std::string warning;  // after the file's name; "" for none
  } cases[] = {
      {"every key", "# Zarven 3D settings\nname = J\xC3\xBCrgen\nmuted = yes\nscreen = window\nwindow = 1280x720\n",
       "J\xC3\xBCrgen", true, false, platform::WindowSize{1280, 720}, ""},
      {"comments, blanks, CRLF, an editor's mark, quotes, no final line break",
       "\xEF\xBB\xBF# mine\r\n\r\n  name\t=  \" Ann \"  \r\n   # muted = yes\nmuted=NO\nscreen = full\nwindow = "
       "800X600",
       " Ann ", false, true, platform::WindowSize{800, 600}, ""},
      {"an empty name, in quotes", "name = \"\"\n", "", false, true, std::nullopt, ""},
      {"keys of another version", "volume = 7\nname = Bo\n[section]=x\n", "Bo", false, true, std::nullopt, ""},
      {"a line that is no setting, then good ones", "name = Bo\nthis is not a setting\nmuted = yes\n", "Bo", true, true,
       std::nullopt, "line 2: not a setting (key = value), a comment (#) or a blank line; it is left out"},
      {"no key", "= yes\n", nullptr, false, true, std::nullopt, "line 1: not a setting"},
      {"bad values take their defaults; the first fault is named",
       "muted = maybe\nscreen = big\nwindow = 5x5\nname = Bo\n", "Bo", false, true, std::nullopt,
       "line 1: muted is \"yes\" or \"no\", not \"maybe\"; \"no\" is used"},
      {"a bad screen", "screen = big\x1b[31m\n", nullptr, false, true, std::nullopt,
       "line 1: screen is \"full\" or \"window\", not \"big?[31m\""},
      {"a window too small", "screen = window\nwindow = 100x100\n", nullptr, false, false, std::nullopt,
       "line 2: window is WIDTHxHEIGHT with each side from 160 to 16384 pixels, such as 1280x720, not \"100x100\""},
      {"a name that is not UTF-8", "name = J\xFCrgen\n", nullptr, false, true, std::nullopt,
       "line 1: the name is not one line of UTF-8 text"},
      {"a name with a control character", "name = a\x01z\n", nullptr, false, true, std::nullopt,
       "line 1: the name is not one line"},
      {"an empty file", "", nullptr, false, true, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(file, c.text);
    // A fresh object per case, so no value is carried over from the case before.
    SettingsFile settings(file);
    const std::string warning = settings.Load();
    if (c.warning.empty()) {
      EXPECT_EQ(warning, "");
    } else {
      // Only the start is pinned, so text after the first fault's description is allowed.
      EXPECT_EQ(warning.rfind(named + c.warning, 0), 0u) << warning;
      // The warning is a single line, however many faults the file has.
      EXPECT_EQ(warning.find('\n'), std::string::npos);
    }
    // Maps a nullptr expectation to no name, and any text to that name.
    EXPECT_EQ(settings.Values().playerName, c.name ? std::optional<std::string>(c.name) : std::nullopt);
    EXPECT_EQ(settings.Values().muted, c.muted);
    EXPECT_EQ(settings.Values().fullScreen, c.fullScreen);
    EXPECT_EQ(settings.Values().window, c.window);
    EXPECT_EQ(Read(file), c.text);  // reading never writes
  }
}

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsSilentlyAndAFolderInItsPlaceIsLeftAlone) {
  SettingsFile missing(file);
  // A missing file is no fault: Load says nothing and the defaults hold.
  EXPECT_EQ(missing.Load(), "");
  EXPECT_FALSE(missing.Values().playerName);
  EXPECT_FALSE(missing.Values().muted);
  // Full screen is on by default; muted and the name are off and absent.
  EXPECT_TRUE(missing.Values().fullScreen);
  EXPECT_FALSE(fs::exists(file.parent_path()));  // nothing is made by reading

  // A folder, with content, takes the place of the settings file.
  fs::create_directories(file / "inside");
  SettingsFile folder(file);
  // Load names the file and the reason, and promises to leave the file alone.
  EXPECT_EQ(folder.Load(), file.string() +
                               ": cannot be read (it is a folder); the game starts with the default settings and "
                               "leaves the file as it is");
  // Saving fails with its own message, since the file could not be read to edit.
  const std::string error = folder.SetPlayerName("Mira");
  EXPECT_EQ(error, "cannot save the settings in " + file.string() +
                       ": the file cannot be read (it is a folder), so it is left as it is");
  EXPECT_EQ(folder.SetMuted(true), "");           // said once
  EXPECT_EQ(folder.Values().playerName, "Mira");  // kept for this run all the same
  EXPECT_TRUE(folder.Values().muted);
  // The folder and its content are still there after both saves.
  EXPECT_TRUE(fs::is_directory(file / "inside"));
}

TEST_F(SettingsFileTest, AFileOf1MiBIsReadAndALargerOneIsLeftAlone) {
  // 1 MiB is 1,048,576 bytes: the largest file that is read.
  constexpr std::size_t kMiB = 1 << 20;
  for (const std::size_t size : {kMiB, kMiB + 1}) {
    SCOPED_TRACE(size);
    // "name = Mira\n" is 12 bytes, then size - 13 '#' and a final line break: 12 + (size - 13) + 1
    // makes exactly size bytes.
    const std::string text = "name = Mira\n" + std::string(size - 13, '#') + "\n";
    Write(file, text);
    SettingsFile settings(file);
    const std::string said = settings.Load();
    // At exactly 1 MiB the file is read in full; one byte more and it is refused whole, name
    // included.
    if (size == kMiB) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(settings.Values().playerName, "Mira");
      continue;
    }
    EXPECT_EQ(said, file.string() +
                        ": cannot be read (it is larger than 1 MiB, which no settings file is); the game starts with "
                        "the default settings and leaves the file as it is");
    EXPECT_FALSE(settings.Values().playerName);
    // Saving fails as well, and the file stays byte for byte as it was.
    EXPECT_NE(settings.SetMuted(true), "");
    EXPECT_EQ(Read(file), text);
  }
}

TEST_F(SettingsFileTest, TheNameEnteredIsRememberedForTheNextRun) {
  // Names with outer spaces, an empty one, quotes, and '#' and '=' inside must all come back
  // unchanged after a save and a load.
  for (const std::string name : {"Mira", "J\xC3\xBCrgen", " Ann ", "", "\"quoted\"", "#1 = best"}) {
    SCOPED_TRACE(name);
    // Removed each round, so every first save makes the file from nothing.
    fs::remove_all(root / "config");
    {
      SettingsFile first(file);
      EXPECT_EQ(first.Load(), "");
      EXPECT_EQ(first.SetPlayerName(name), "");
    }
    SettingsFile second(file);
    EXPECT_EQ(second.Load(), "");
    EXPECT_EQ(second.Values().playerName, name);
  }
  // A file made from nothing gets a header comment and the name line; "#1 = best" is written bare
  // and still reads back whole, so a '#' or '=' after the key's '=' belongs to the value.
  EXPECT_EQ(Read(file), "# Zarven 3D settings\nname = #1 = best\n");
#ifndef _WIN32
  // Made private to the player, as the player's other folders are.
  struct stat status {};
  // The folder made for the file has mode 0700.
  ASSERT_EQ(::stat(file.parent_path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
#endif

  // Control characters never reach the file, where they would break its lines.
  SettingsFile settings(file);
  settings.Load();
  // The line breaks are removed, not kept, so the name cannot add a "muted = yes" line of its own.
  EXPECT_EQ(settings.SetPlayerName("a\nmuted = yes\r"), "");
  EXPECT_EQ(Read(file), "# Zarven 3D settings\nname = amuted = yes\n");
}

TEST_F(SettingsFileTest, WritingChangesOnlyTheLinesOfItsKeysAndKeepsEveryOther) {
  // Holds CRLF, an unknown key, a line that is no setting, a bad value, an indented comment, two
  // name lines and no final line break.
  const std::string before =
      "# my settings\r\nvolume = 7\nname = Old\nnot a setting\nmuted = maybe\n  # end\nname = Older";
  Write(file, before);
  SettingsFile settings(file);
  // Load warns about the faults in the file, but saving still goes ahead.
  EXPECT_NE(settings.Load(), "");
  EXPECT_EQ(settings.SetPlayerName("New"), "");
  // Every name line is replaced, every other line is kept as it was (CRLF included), and the last
  // line gains a line break.
  EXPECT_EQ(Read(file), "# my settings\r\nvolume = 7\nname = New\nnot a setting\nmuted = maybe\n  # end\nname = New\n");
  EXPECT_EQ(settings.SetMuted(true), "");
  // Keys absent from the file are appended at its end, screen before window.
  EXPECT_EQ(settings.SetScreen(false, platform::WindowSize{1280, 720}), "");
  const std::string after =
      "# my settings\r\nvolume = 7\nname = New\nnot a setting\nmuted = yes\n  # end\nname = New\n"
      "screen = window\nwindow = 1280x720\n";
  EXPECT_EQ(Read(file), after);
  // Full screen again: the window's size stays for the next time.
  EXPECT_EQ(settings.SetScreen(true, std::nullopt), "");
  EXPECT_EQ(Read(file),
            "# my settings\r\nvolume = 7\nname = New\nnot a setting\nmuted = yes\n  # end\nname = New\n"
            "screen = full\nwindow = 1280x720\n");

  // A value that does not change writes nothing.
  fs::remove(file);
  EXPECT_EQ(settings.SetPlayerName("New"), "");
  EXPECT_EQ(settings.SetMuted(true), "");
  EXPECT_EQ(settings.SetScreen(true, platform::WindowSize{1280, 720}), "");
  // No value differs from the one held, so nothing is written and no file is made.
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsFileTest, WritingEditsTheFileAsItIsOnDiskThen) {
  Write(file, "name = Bo\n");
  SettingsFile settings(file);
  settings.Load();
  // The file is changed on disk after Load, as if by hand.
  Write(file, "name = Bo\nmuted = yes\n# added by hand while the game ran\n");
  EXPECT_EQ(settings.SetPlayerName("Cy"), "");
  // The lines added by hand survive, so a save edits the file as it is on disk now, not the text
  // Load saw.
  EXPECT_EQ(Read(file), "name = Cy\nmuted = yes\n# added by hand while the game ran\n");
  for (const auto& entry : fs::directory_iterator(file.parent_path()))  // no temporary file left behind
    EXPECT_EQ(entry.path(), file);
}

#ifndef _WIN32  // (no symbolic links for a program on Windows)
TEST_F(SettingsFileTest, ALinkStaysALinkAndItsTargetIsWritten) {
  const fs::path target = root / "dotfiles/zarven3d.conf";
  Write(target, "# kept with my other files\n");
  fs::create_directories(file.parent_path());
  // The settings path is a symbolic link to a file elsewhere.
  fs::create_symlink(target, file);
  SettingsFile settings(file);
  EXPECT_EQ(settings.Load(), "");
  EXPECT_EQ(settings.SetPlayerName("Mira"), "");
  // The save writes through the link instead of replacing it with a file.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(Read(target), "# kept with my other files\nname = Mira\n");
}
#endif

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsSaidOnceAndTheGameGoesOn) {
  // A regular file named config blocks the folder the settings file needs.
  Write(root / "config", "a file where the folder should be");
  SettingsFile settings(file);
  // It cannot be read either: a file stands in the path (which Windows calls a missing file).
#ifdef _WIN32
  EXPECT_EQ(settings.Load(), "");
#else
  // Off Windows, reading through a regular file fails and Load warns.
  EXPECT_NE(settings.Load(), "");
#endif
  const std::string error = settings.SetPlayerName("Mira");
  // Only the start is pinned: the reason that follows depends on the platform.
  EXPECT_EQ(error.rfind("cannot save the settings in " + file.string() + ": ", 0), 0u) << error;
  EXPECT_EQ(settings.SetMuted(true), "");  // the same failure again: not said again
  EXPECT_EQ(settings.Values().playerName, "Mira");
  // The blocking file is left as it was.
  EXPECT_EQ(Read(root / "config"), "a file where the folder should be");
}

TEST(SettingsInMemory, WithoutAFileTheSettingsLiveInMemoryOnly) {
  testing::TempFolder temp;
  // An empty path means no file at all: Load finds nothing and every save only changes the values
  // held.
  SettingsFile settings{fs::path()};
  EXPECT_EQ(settings.Load(), "");
  EXPECT_EQ(settings.SetPlayerName("Mira"), "");
  EXPECT_EQ(settings.SetScreen(false, platform::WindowSize{800, 600}), "");
  EXPECT_EQ(settings.Values().playerName, "Mira");
  EXPECT_EQ(settings.Values().window, (platform::WindowSize{800, 600}));
  // Nothing is written in the current folder.
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST(StartWindow, TheCommandLineWinsThenTheSettingsWindowThenFullScreen) {
  const platform::WindowSize option{640, 480}, kept{1280, 720};
  // In order: no name, not muted, windowed or full screen, and the stored window size.
  const Settings window{std::nullopt, false, false, kept};
  const Settings full{std::nullopt, false, true, kept};
  const Settings noSize{std::nullopt, false, false, std::nullopt};
  // A size from the command line wins, whether the settings say windowed or, below, full screen.
  EXPECT_EQ(StartWindow(option, window), option);
  EXPECT_EQ(StartWindow(std::nullopt, window), kept);
  // In full screen the stored size is not used, and no size means full screen.
  EXPECT_EQ(StartWindow(std::nullopt, full), std::nullopt);
  // Windowed without a stored size also gives no size.
  EXPECT_EQ(StartWindow(std::nullopt, noSize), std::nullopt);
  EXPECT_EQ(StartWindow(option, full), option);
}

#ifdef _WIN32
TEST(PlayerFiles, SettingsAndLogLieInTheApplicationDataFolder) {
  PlayerEnvironment env;
  // A roaming folder named in UTF-8 with non-ASCII letters.
  env.appData = "C:\\Users\\J\xC3\xBCrgen \xC3\x98ster\\AppData\\Roaming";
  // Built from a u8 literal, so the expected path holds the same letters as the UTF-8 setting
  // above.
  const fs::path own = fs::path(u8"C:\\Users\\J\u00fcrgen \u00d8ster\\AppData\\Roaming") / "Zarven3D";
  EXPECT_EQ(SettingsFilePath(env), own / "zarven3d.conf");
  EXPECT_EQ(LogFilePath(env), own / "zarven3d.log");
  // A relative folder, like a missing one, gives an empty path for both files.
  env.appData = "relative";
  EXPECT_EQ(SettingsFilePath(env), fs::path());
  env.appData.reset();
  EXPECT_EQ(LogFilePath(env), fs::path());
}
#else
TEST(PlayerFiles, SettingsAndLogLieInTheBaseFoldersOrInTheHomeFolder) {
  testing::TempFolder temp;
  const fs::path home = fs::current_path();
  struct Case {
    PlayerEnvironment env;
    fs::path settings, log;
  } cases[] = {
      {{std::nullopt, home.string()},
       home / ".config/zarven3d/zarven3d.conf",
       home / ".local/state/zarven3d/zarven3d.log"},
      {{std::nullopt, home.string(), "/cfg", "/state"}, "/cfg/zarven3d/zarven3d.conf", "/state/zarven3d/zarven3d.log"},
      {{std::nullopt, home.string(), "relative", "relative"},
       home / ".config/zarven3d/zarven3d.conf",
       home / ".local/state/zarven3d/zarven3d.log"},
      {{std::nullopt, std::nullopt, "/cfg"}, "/cfg/zarven3d/zarven3d.conf", ""},
      {{std::nullopt, std::nullopt}, "", ""},
      {{std::nullopt, "relative/home"}, "", ""},
      {{std::nullopt, (home / "gone").string()}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.string() + " " + c.log.string());
    EXPECT_EQ(SettingsFilePath(c.env), c.settings);
    EXPECT_EQ(LogFilePath(c.env), c.log);
  }
}
#endif

}  // namespace
}  // namespace zarven::app
