#include "app/PlayerFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace zarven::app {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// Points `link` at `target`, replacing an older link in one step (never leaving the name
// missing); a link that is already right is left alone, and a file of that name that is not
// a link is the player's own and stays. Returns why it could not, or an empty text.
std::string RefreshLink(const fs::path& link, const fs::path& target) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(link, error);
  if (fs::exists(status) && !fs::is_symlink(status)) return {};
  if (fs::is_symlink(status) && fs::read_symlink(link, error) == target && !error) return {};
  const fs::path temp = link.parent_path() / ("." + link.filename().string() + ".link");
  std::error_code ignored;
  fs::remove(temp, ignored);
  error.clear();
  fs::create_symlink(target, temp, error);
  if (!error) fs::rename(temp, link, error);
  if (!error) return {};
  fs::remove(temp, ignored);
  return "cannot link " + link.string() + " to the installed " + target.string() + ": " + error.message();
}

// `$variable`/zarven3d/`file` when the variable is an absolute path, else
// home/`fallback`/zarven3d/`file`; empty without a home folder.
fs::path PlayerFile(const std::optional<std::string>& variable, const PlayerEnvironment& environment,
                    const char* fallback, const char* file) {
  if (variable && fs::path(*variable).is_absolute()) return fs::path(*variable) / "zarven3d" / file;
  std::error_code error;
  if (!environment.home || !fs::path(*environment.home).is_absolute() || !fs::is_directory(*environment.home, error))
    return {};
  return fs::path(*environment.home) / fallback / "zarven3d" / file;
}

GameFolders Folders(const fs::path& working, const std::string& hiscoreFile = "hiscore.lst") {
  GameFolders folders;
  folders.working = working;
  folders.hiscoreFile = hiscoreFile;
  return folders;
}

std::string CannotSave(const std::string& why) {
  return "Your high scores cannot be saved: " + why +
         ".\nThe game plays, and the list keeps its scores until the game ends.";
}

}  // namespace

std::string MakePrivateFolders(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return {};
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (std::string why = MakePrivateFolders(folder.parent_path()); !why.empty()) return why;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return "cannot create the folder " + folder.string() + ": " + std::strerror(errno);
  if (!fs::is_directory(folder, error))
    return "cannot use " + folder.string() + " as a folder: something else of that name is there";
  return {};
}

fs::path SettingsFilePath(const PlayerEnvironment& environment) {
  return PlayerFile(environment.xdgConfigHome, environment, ".config", "zarven3d.conf");
}

fs::path LogFilePath(const PlayerEnvironment& environment) {
  return PlayerFile(environment.xdgStateHome, environment, ".local/state", "zarven3d.log");
}

PlayerEnvironment CurrentPlayerEnvironment() {
  PlayerEnvironment environment;
  environment.xdgDataHome = Variable("XDG_DATA_HOME");
  environment.xdgConfigHome = Variable("XDG_CONFIG_HOME");
  environment.xdgStateHome = Variable("XDG_STATE_HOME");
  environment.home = Variable("HOME");
  if (!environment.home) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr && *user->pw_dir)
      environment.home = user->pw_dir;
  }
  return environment;
}

GameFolders ChooseWorkingFolder(const fs::path& current, const fs::path& installedData,
                                const PlayerEnvironment& environment) {
  std::error_code error;
  for (const char* name : kDataFiles)
    if (fs::exists(fs::symlink_status(current / name, error))) return Folders(current);

  if (!fs::exists(installedData / "terrain.bmp", error))
    throw PlayerFolderError("The game's data files are not in " + installedData.string() +
                            ". Install the game (cmake --install), or start it from the folder that holds "
                            "its data files.");
  // Wherever the player's folder cannot be used, the game plays from the installed files.
  GameFolders fromInstalled = Folders(installedData, "");

  fs::path base;
  if (environment.xdgDataHome && fs::path(*environment.xdgDataHome).is_absolute()) {
    base = *environment.xdgDataHome;
  } else {
    if (!environment.home || !fs::path(*environment.home).is_absolute()) {
      fromInstalled.cannotSave = CannotSave("HOME is not set, and the game keeps them in your home folder");
      return fromInstalled;
    }
    const fs::path home = *environment.home;
    if (!fs::is_directory(home, error)) {
      fromInstalled.cannotSave = CannotSave("your home folder " + home.string() + " does not exist or is not a folder");
      return fromInstalled;
    }
    base = home / ".local" / "share";
  }
  const fs::path folder = base / "zarven3d";
  fromInstalled.hiscoreFile = (folder / "hiscore.lst").string();  // read where it is, if it is there

  if (std::string why = MakePrivateFolders(folder); !why.empty()) {
    fromInstalled.cannotSave = CannotSave(why);
    return fromInstalled;
  }
  for (const char* name : kDataFiles) {
    if (std::string why = RefreshLink(folder / name, installedData / name); !why.empty()) {
      fromInstalled.cannotSave = CannotSave(why);
      return fromInstalled;
    }
  }
  GameFolders own = Folders(folder);
  if (::access(folder.c_str(), W_OK) != 0)  // every link right, but no table can be written here
    own.cannotSave = CannotSave("the folder " + folder.string() + " cannot be written: " + std::strerror(errno));
  return own;
}

}  // namespace zarven::app
