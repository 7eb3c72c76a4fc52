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

std::string Reason(const std::error_code& error) { return error.message(); }

// Creates `folder` and whatever is missing above it, each new folder private to the player
// (0700, as the base directory rules ask of folders made for user data).
void MakePrivateFolders(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  if (folder.has_parent_path() && folder.parent_path() != folder) MakePrivateFolders(folder.parent_path());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw PlayerFolderError("Cannot create the folder " + folder.string() + ": " + std::strerror(errno));
  if (!fs::is_directory(folder, error))
    throw PlayerFolderError("Cannot use " + folder.string() + " as a folder: something else of that name is there");
}

// Points `link` at `target`, replacing an older link in one step (never leaving the name
// missing); a regular file of that name is the player's own and stays.
void RefreshLink(const fs::path& link, const fs::path& target) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(link, error);
  if (fs::exists(status) && !fs::is_symlink(status)) return;
  const fs::path temp = link.parent_path() / ("." + link.filename().string() + ".link");
  fs::remove(temp, error);
  fs::create_symlink(target, temp, error);
  if (!error) fs::rename(temp, link, error);
  if (error) {
    fs::remove(temp);
    throw PlayerFolderError("Cannot link " + link.string() + " to the installed " + target.string() + ": " +
                            Reason(error));
  }
}

}  // namespace

PlayerEnvironment CurrentPlayerEnvironment() {
  PlayerEnvironment environment;
  environment.xdgDataHome = Variable("XDG_DATA_HOME");
  environment.home = Variable("HOME");
  if (!environment.home) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr && *user->pw_dir)
      environment.home = user->pw_dir;
  }
  return environment;
}

fs::path ChooseWorkingFolder(const fs::path& current, const fs::path& installedData,
                             const PlayerEnvironment& environment) {
  std::error_code error;
  for (const char* name : kDataFiles)
    if (fs::exists(fs::symlink_status(current / name, error))) return current;

  fs::path base;
  if (environment.xdgDataHome && fs::path(*environment.xdgDataHome).is_absolute()) {
    base = *environment.xdgDataHome;
  } else {
    if (!environment.home || !fs::path(*environment.home).is_absolute())
      throw PlayerFolderError("Cannot find your home folder: HOME is not set. The game keeps your scores there.");
    const fs::path home = *environment.home;
    if (!fs::is_directory(home, error))
      throw PlayerFolderError("Your home folder " + home.string() +
                              " does not exist or is not a folder. The game keeps your scores there.");
    base = home / ".local" / "share";
  }
  const fs::path folder = base / "zarven3d";

  if (!fs::exists(installedData / "terrain.bmp", error))
    throw PlayerFolderError("The game's data files are not in " + installedData.string() +
                            ". Install the game (cmake --install), or start it from the folder that holds "
                            "its data files.");
  MakePrivateFolders(folder);
  for (const char* name : kDataFiles) RefreshLink(folder / name, installedData / name);
  return folder;
}

}  // namespace zarven::app
