// Zarven 3D: program entry.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameWindow.h"
#include "app/PlayerFolder.h"
#include "app/ScreenMode.h"
#include "app/Settings.h"
#include "dialogs/ErrorBox.h"
#include "dialogs/NameDialog.h"
#include "formats/Windows1252.h"
#include "game/Game.h"
#include "lang/Language.h"
#include "lang/Tr.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DialogPlace.h"
#include "platform/ErrorLog.h"
#include "platform/Paths.h"
#include "platform/ProgramFile.h"
#include "sound/MediaCommandInterpreter.h"

#ifndef ZARVEN_DATA_FROM_PROGRAM
#error "ZARVEN_DATA_FROM_PROGRAM must give the installed data folder relative to the program's folder"
#endif
#ifndef ZARVEN_LOCALE_FROM_PROGRAM
#error "ZARVEN_LOCALE_FROM_PROGRAM must give the installed message catalogues relative to the program's folder"
#endif

using namespace zarven;
namespace fs = std::filesystem;

namespace {

// One line on the error output, in the program's form; nothing for an empty text.
void Say(const std::string& line) {
  if (!line.empty()) std::fprintf(stderr, "Zarven 3D: %s\n", line.c_str());
}

// The log of this run, from before anything else is written; none, and one line saying why,
// when it cannot be kept.
std::unique_ptr<platform::ErrorLog> StartLog() {
  const fs::path file = app::LogFilePath(app::CurrentPlayerEnvironment());
  std::string why =
      file.empty() ? lang::Tr("there is no home folder to keep it in") : app::MakePrivateFolders(file.parent_path());
  std::unique_ptr<platform::ErrorLog> log;
  if (why.empty()) {
    log = std::make_unique<platform::ErrorLog>(platform::Utf8(file), "Zarven 3D");
    why = log->Problem();
  }
  // TRANSLATORS: the reason
  if (!why.empty()) Say(lang::Fill(lang::Tr("no log is kept this run: %s"), {why}));
  return log;
}

// The installed data files lie at a fixed place relative to the installed program, whatever
// the prefix it was installed under.
fs::path InstalledDataFolder() {
  return (platform::ProgramFile().parent_path() / ZARVEN_DATA_FROM_PROGRAM).lexically_normal();
}

// Runs the game in the folder that start-up chose; nothing (after an error box) when the game
// cannot run at all.
std::optional<app::GameFolders> EnterWorkingFolder(platform::ErrorSink& errors) {
  try {
    std::error_code error;
    const fs::path current = fs::current_path(error);  // a folder removed under us holds no data files
    app::GameFolders folders =
        app::ChooseWorkingFolder(error ? fs::path() : current, InstalledDataFolder(), app::CurrentPlayerEnvironment());
    fs::current_path(folders.working, error);
    if (error)
      throw app::PlayerFolderError(
          // TRANSLATORS: the folder's path and the system's reason
          lang::Fill(lang::Tr("Cannot enter the folder %s: %s"), {platform::Utf8(folders.working), error.message()}));
    return folders;
  } catch (const app::PlayerFolderError& e) {
    errors.ShowError(e.what());
    return std::nullopt;
  }
}

int Play(const std::optional<platform::WindowSize>& commandLineWindow) {
  platform::Application application("Zarven 3D");
  platform::SdlDesktop screen(application.Display());  // the display the game plays on
  dialogs::ErrorBox errorBox(application.Title(), &screen);
  const std::optional<app::GameFolders> folders = EnterWorkingFolder(errorBox);
  if (!folders) return 1;
  app::SettingsFile settings(app::SettingsFilePath(app::CurrentPlayerEnvironment()));
  Say(settings.Load());
  const std::optional<platform::WindowSize> window = app::StartWindow(commandLineWindow, settings.Values());
  try {
    if (window)
      application.CreateMainWindow(*window);
    else
      application.CreateMainWindow();
  } catch (const platform::OpenGLMissing& e) {
    errorBox.ShowError(e.what());
    return 1;
  }
  // Said once, after the main window exists (hidden still): an alert shown before it would
  // keep SDL's window from ever being mapped.
  if (!folders->cannotSave.empty()) errorBox.ShowError(folders->cannotSave);
  platform::SystemTicks ticks;
  // In a window, everything is laid out as on a desktop of the window's size. The player's
  // switches between full screen and a window are remembered.
  app::ScreenMode screenMode(application, screen, window, settings.Values().window);
  screenMode.changed = [&settings](bool fullScreen, platform::WindowSize size) {
    Say(settings.SetScreen(fullScreen, size));
  };
  sound::MediaCommandInterpreter media;  // closed after the window, before the platform
  for (const std::string& warning : media.Warnings()) std::fprintf(stderr, "Zarven 3D: %s\n", warning.c_str());
  {
    game::Game game(
        game::GameServices{
            ticks, application.Keys(), screenMode, errorBox, media, [&application] { application.CloseMainWindow(); },
            [&application, &screen, &settings] {
              // The frame clock and the timer go on while the dialog is open. It offers the
              // name entered last time, and the name entered now is remembered.
              const platform::DialogPlace place{screen.ScreenRect(), platform::DesktopTextScale()};
              std::string name = dialogs::AskPlayerName([&application] { application.ProcessMessages(); },
                                                        [&application] { return !application.Terminated(); }, &place,
                                                        settings.Values().playerName.value_or(dialogs::kInitialName));
              if (!application.Terminated()) Say(settings.SetPlayerName(formats::Windows1252ToUtf8(name)));
              return name;
            }},
        game::ScoreFile{.path = folders->hiscoreFile, .canSave = folders->cannotSave.empty()});
    // The view fills the window from the start, before its first drawing.
    game.Scene().view.Width = application.ViewWidth();
    game.Scene().view.Height = application.ViewHeight();
    app::GameWindow gameWindow(game, screenMode);
    game.SetMuted(settings.Values().muted);  // start-up opens the sound devices as kept
    gameWindow.muteChanged = [&settings](bool muted) { Say(settings.SetMuted(muted)); };
    application.SetEvents(&gameWindow, &game.SecondTimer());
    game.Start();
    application.MakeMainWindow();
    application.Run();
    application.SetEvents(nullptr, nullptr);
  }  // destroying the window runs Stop
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  {  // before any text is made: from here on every text is in the player's language
    const fs::path programFolder = platform::ProgramFile().parent_path();
    lang::SetUpLanguage(lang::CatalogueFolder(programFolder, ZARVEN_LOCALE_FROM_PROGRAM));
  }
  const std::string program = argc > 0 ? fs::path(argv[0]).filename().string() : "zarven3d";
  app::CommandLine options;
  try {
    options = app::ParseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "%s: %s\n\n%s", program.c_str(), e.what(), app::UsageText(program).c_str());
    return 2;
  }
  switch (options.action) {
    case app::CommandLine::Action::Help: std::fputs(app::UsageText(program).c_str(), stdout); return 0;
    case app::CommandLine::Action::Version: std::fputs(app::VersionText().c_str(), stdout); return 0;
    case app::CommandLine::Action::Play: break;
  }
  const std::unique_ptr<platform::ErrorLog> log = StartLog();  // finished on every return below
  try {
    return Play(options.window);
  } catch (const std::exception& e) {  // no display, or the platform failing otherwise
    std::fprintf(stderr, "Zarven 3D: %s\n", e.what());
    return 1;
  }
}
