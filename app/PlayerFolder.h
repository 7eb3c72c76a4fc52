#pragma once
// The folder the game runs in. The game opens its data files and "hiscore.lst" by plain name
// from its working folder; this only chooses that folder, once, before anything is opened.
//
// Started from a folder that holds any of the game's data files (the build's run folder, or a
// folder a player has filled with them), the game runs right there, and a file missing there is
// reported as a missing data file. Started from anywhere else (a desktop menu, a terminal in
// the home folder), it runs in the player's own folder
// $XDG_DATA_HOME/zarven3d (by default ~/.local/share/zarven3d), made private to the player,
// which holds that player's "hiscore.lst" and links to the installed data files. When that
// folder cannot be made or written (a read-only file system, a full disk, a folder owned by
// someone else), the game still plays: it runs in the installed data folder, reads the
// player's "hiscore.lst" where it is, and saves no scores.
//
// On Windows the player's folder is %APPDATA%\Zarven3D, which holds the player's
// "hiscore.lst", settings and log, and no links: the game runs in its installed folder, where
// the data files lie beside the program, and keeps the table there by its full path. A copy
// unpacked from the zip and started from its own folder (it has no uninstaller beside it)
// keeps its table right there, as any folder that holds the data files does.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace zarven::app {

// The installer's uninstaller, beside an installed program on Windows.
inline constexpr const char* kUninstaller = "uninstall.exe";

// The data files the game reads by name, all installed together.
inline constexpr const char* kDataFiles[] = {"terrain.bmp", "snow512.jpg", "detailmap.jpg", "darkgold_font.bmp",
                                             "killer.3ds",  "DB2.mid",     "launch.wav"};

// Why the game cannot run at all (its installed data files are missing); the message names
// the folder.
class PlayerFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlayerEnvironment {
  std::optional<std::string> xdgDataHome;      // $XDG_DATA_HOME; ignored unless an absolute path
  std::optional<std::string> home;             // $HOME, or the password database's home folder
  std::optional<std::string> xdgConfigHome{};  // $XDG_CONFIG_HOME; likewise
  std::optional<std::string> xdgStateHome{};   // $XDG_STATE_HOME; likewise
  std::optional<std::string> appData{};        // Windows: the player's roaming application data folder
};

// The environment of this process.
PlayerEnvironment CurrentPlayerEnvironment();

struct GameFolders {
  std::filesystem::path working;            // where the game runs and finds its data files
  std::string hiscoreFile = "hiscore.lst";  // relative to `working`, or a full path
  // Empty, or the message that says why scores cannot be saved this run, naming the folder
  // or file and the reason.
  std::string cannotSave;
};

// The folder to run in, given the current folder and the folder of the installed data files.
// For the player's own folder: creates it (and what is missing of $XDG_DATA_HOME, private to
// the player; never the home folder itself), and points each data file's link at the
// installed one, so that an upgrade takes effect at the next start; links that are already
// right are left alone. A data file that the player has put there as a file of its own (not a
// link) is kept. Throws PlayerFolderError only when the installed data files are missing.
GameFolders ChooseWorkingFolder(const std::filesystem::path& current, const std::filesystem::path& installedData,
                                const PlayerEnvironment& environment);

// The settings kept between runs: $XDG_CONFIG_HOME/zarven3d/zarven3d.conf (by default
// ~/.config/zarven3d/zarven3d.conf). Empty without a home folder (and no absolute
// $XDG_CONFIG_HOME): the settings then live in memory only.
std::filesystem::path SettingsFilePath(const PlayerEnvironment& environment);

// The log of what the game writes on its error output: $XDG_STATE_HOME/zarven3d/zarven3d.log
// (by default ~/.local/state/zarven3d/zarven3d.log). Empty without a home folder.
std::filesystem::path LogFilePath(const PlayerEnvironment& environment);

// Creates `folder` and whatever is missing above it, each new folder private to the player
// (0700, as the base directory rules ask of folders made for user data). Returns why it could
// not, naming the folder, or an empty text.
std::string MakePrivateFolders(const std::filesystem::path& folder);

}  // namespace zarven::app
