#pragma once
// The settings kept between runs, in a small text file a person can read and edit (where:
// SettingsFilePath in PlayerFolder.h):
//
//   # Zarven 3D settings
//   name = Jürgen
//   muted = no
//   screen = full
//   window = 1280x720
//
// One `key = value` a line, in UTF-8. Blank lines, and lines whose first character other than
// a space or a tab is "#", mean nothing; spaces and tabs around a key or a value do not count.
// A value in double quotes is taken exactly as it stands between them (a name that begins or
// ends with a space is written so, and an empty one as "").
//
//   name    the last name entered in the name dialog, which the dialog starts with next time
//   muted   yes or no: the music and the shot muted
//   screen  full or window: how the game starts
//   window  WIDTHxHEIGHT: the window's size, used when screen = window
//
// A missing file gives the defaults, silently. A line that cannot be read leaves its key at
// its default, and a file that cannot be read at all gives every default; either is said in
// one line that names the file, and the game always starts.
//
// Writing changes only the lines of the keys it sets (adding those that are missing) and keeps
// every other line exactly as it was: comments, keys it does not know, even lines it could not
// read. It edits the file as it is on disk at that moment, so what a person changed by hand
// while the game ran stays; a file that cannot be read then is left as it is. The file is
// replaced atomically; where it is a symbolic link, the link stays and its target is replaced.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"

namespace zarven::app {

struct Settings {
  std::optional<std::string> playerName;  // UTF-8; none: the dialog offers "Noname"
  bool muted = false;
  bool fullScreen = true;
  std::optional<platform::WindowSize> window;  // the window's size, for fullScreen = false
};

// The window the game starts in: the one --window asks for; else the settings' window when
// they say the game plays in one; else none, full screen.
std::optional<platform::WindowSize> StartWindow(const std::optional<platform::WindowSize>& commandLine,
                                                const Settings& settings);

class SettingsFile {
 public:
  // `path` empty: the settings live in memory only.
  explicit SettingsFile(std::filesystem::path path);

  // Reads the file. Returns "" or the one line that names the file and the first fault.
  std::string Load();
  const Settings& Values() const { return values_; }
  const std::filesystem::path& Path() const { return path_; }

  // Each writes the file at once when the value changed (the name without control
  // characters). Returns "" or the one line that names the file and why it could not be
  // written; a failure already said is not said again.
  std::string SetPlayerName(const std::string& utf8);
  std::string SetMuted(bool muted);
  // `window` given: the window's size too; none keeps the size the file has.
  std::string SetScreen(bool fullScreen, std::optional<platform::WindowSize> window);

 private:
  std::string Save(const std::vector<std::pair<std::string, std::string>>& changes);
  std::string SaidOnce(std::string error);

  std::filesystem::path path_;
  Settings values_;
  std::string lastError_;
};

}  // namespace zarven::app
