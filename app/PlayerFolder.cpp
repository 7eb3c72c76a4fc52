#include "app/PlayerFolder.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <shlobj.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "lang/Tr.h"
#include "platform/Paths.h"

namespace zarven::app {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

#ifndef _WIN32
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
  // TRANSLATORS: the link's path, the installed data file's path and the system's reason
  return lang::Fill(lang::Tr("cannot link %s to the installed %s: %s"),
                    {platform::Utf8(link), platform::Utf8(target), error.message()});
}
#endif

#ifdef _WIN32
// %APPDATA%\Zarven3D; empty when Windows names no such folder.
fs::path OwnFolder(const PlayerEnvironment& environment) {
  if (!environment.appData || !platform::PathFromUtf8(*environment.appData).is_absolute()) return {};
  return platform::PathFromUtf8(*environment.appData) / "Zarven3D";
}
#endif

// `$variable`/zarven3d/`file` when the variable is an absolute path, else
// home/`fallback`/zarven3d/`file`; empty without a home folder.
fs::path PlayerFile(const std::optional<std::string>& variable, const PlayerEnvironment& environment,
                    const char* fallback, const char* file) {
#ifdef _WIN32
  (void)variable;
  (void)fallback;
  const fs::path own = OwnFolder(environment);
  return own.empty() ? own : own / file;
#endif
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
  // TRANSLATORS: the reason, such as "cannot create the folder /home/kim/.local: Permission denied"
  return lang::Fill(lang::Tr("Your high scores cannot be saved: %s.\nThe game plays, and the list keeps its scores "
                             "until the game ends."),
                    {why});
}

}  // namespace

std::string MakePrivateFolders(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return {};
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (std::string why = MakePrivateFolders(folder.parent_path()); !why.empty()) return why;
  }
#ifdef _WIN32
  // The player's application data folder is the player's alone already.
  if (!fs::create_directory(folder, error) && error)
    // TRANSLATORS: the folder's path and the system's reason
    return lang::Fill(lang::Tr("cannot create the folder %s: %s"), {platform::Utf8(folder), error.message()});
#else
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    // TRANSLATORS: the folder's path and the system's reason
    return lang::Fill(lang::Tr("cannot create the folder %s: %s"), {platform::Utf8(folder), std::strerror(errno)});
#endif
  if (!fs::is_directory(folder, error))
    // TRANSLATORS: the folder's path
    return lang::Fill(lang::Tr("cannot use %s as a folder: something else of that name is there"),
                      {platform::Utf8(folder)});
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
#ifdef _WIN32
  PWSTR folder = nullptr;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
    environment.appData = platform::Utf8(fs::path(folder));
  ::CoTaskMemFree(folder);
#else
  environment.home = Variable("HOME");
  if (!environment.home) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr && *user->pw_dir)
      environment.home = user->pw_dir;
  }
#endif
  return environment;
}

GameFolders ChooseWorkingFolder(const fs::path& current, const fs::path& installedData,
                                const PlayerEnvironment& environment) {
  std::error_code error;
#ifdef _WIN32
  // An installed copy started in its own folder plays as if started from anywhere else.
  const bool installedCopy =
      fs::exists(installedData / kUninstaller, error) && fs::equivalent(current, installedData, error);
  if (!installedCopy)
#endif
    for (const char* name : kDataFiles)
      if (fs::exists(fs::symlink_status(current / name, error))) return Folders(current);

  if (!fs::exists(installedData / "terrain.bmp", error))
    // TRANSLATORS: the folder where the installed data files belong
    throw PlayerFolderError(lang::Fill(lang::Tr("The game's data files are not in %s. Install the game (cmake "
                                                "--install), or start it from the folder that holds its data files."),
                                       {platform::Utf8(installedData)}));
  // Wherever the player's folder cannot be used, the game plays from the installed files.
  GameFolders fromInstalled = Folders(installedData, "");
#ifdef _WIN32
  // The player's folder holds no data files: the game always plays from the installed ones.
  const fs::path own = OwnFolder(environment);
  if (own.empty()) {
    // TRANSLATORS: why the high scores cannot be saved ("them": the high scores)
    fromInstalled.cannotSave = CannotSave(lang::Tr("Windows names no application data folder to keep them in"));
    return fromInstalled;
  }
  fromInstalled.hiscoreFile = platform::Utf8(own / "hiscore.lst");
  if (std::string why = MakePrivateFolders(own); !why.empty()) fromInstalled.cannotSave = CannotSave(why);
  return fromInstalled;
#else

  fs::path base;
  if (environment.xdgDataHome && fs::path(*environment.xdgDataHome).is_absolute()) {
    base = *environment.xdgDataHome;
  } else {
    if (!environment.home || !fs::path(*environment.home).is_absolute()) {
      // TRANSLATORS: why the high scores cannot be saved ("them": the high scores)
      fromInstalled.cannotSave = CannotSave(lang::Tr("HOME is not set, and the game keeps them in your home folder"));
      return fromInstalled;
    }
    const fs::path home = *environment.home;
    if (!fs::is_directory(home, error)) {
      fromInstalled.cannotSave = CannotSave(
          // TRANSLATORS: the home folder's path
          lang::Fill(lang::Tr("your home folder %s does not exist or is not a folder"), {platform::Utf8(home)}));
      return fromInstalled;
    }
    base = home / ".local" / "share";
  }
  const fs::path folder = base / "zarven3d";
  fromInstalled.hiscoreFile = platform::Utf8(folder / "hiscore.lst");  // read where it is, if it is there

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
    // TRANSLATORS: the folder's path and the system's reason
    own.cannotSave = CannotSave(
        lang::Fill(lang::Tr("the folder %s cannot be written: %s"), {platform::Utf8(folder), std::strerror(errno)}));
  return own;
#endif
}

}  // namespace zarven::app
