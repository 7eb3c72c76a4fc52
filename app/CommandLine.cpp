/*
 * Turns the program's arguments into a CommandLine and builds the help and version texts.
 * Arguments are read in order: --help or --version ends parsing at once, and every other argument
 * must be a --window option whose size ParseWindowSize checks. Any mistake throws a UsageError
 * with a translated one-line message. The version comes from ZARVEN_VERSION, which the build must
 * define or this file does not compile.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

#include "lang/Tr.h"

#ifndef ZARVEN_VERSION
#error "ZARVEN_VERSION must give the program's version"
#endif

namespace zarven::app {
namespace {

// One side of a window size: digits only, within the accepted range.
std::optional<int> Side(std::string_view text) {
  // from_chars reads only digits with an optional leading minus, never '+' or spaces; "-5" parses
  // as -5 and is then refused by the range check.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "12a" stops early and fails. An overflowing number sets an
  // error, and empty text is refused too. Leading zeros pass, so "0720" gives 720.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // For example, 100 is below 160, so "100x720" is refused.
  if (value < kMinWindowSide || value > kMaxWindowSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<platform::WindowSize> ParseWindowSize(std::string_view text) {
  // The first x or X splits the text: "1280x720x5" gives a height of "720x5", which Side refuses.
  // "x720" gives an empty width, which is refused as well.
  const auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = Side(text.substr(0, x));
  const auto height = Side(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return platform::WindowSize{*width, *height};
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  // Options are handled in order, so an unknown option before --help throws first. With a repeated
  // --window, the last one wins.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Returns at once, so a --window given earlier stays in the result, but the action is Help.
    if (arg == "--help" || arg == "-h") {
      result.action = CommandLine::Action::Help;
      return result;
    }
    if (arg == "--version") {
      result.action = CommandLine::Action::Version;
      return result;
    }
    std::string size;
    if (arg == "--window") {
      // Only --window as the very last argument gets here.
      if (i + 1 == args.size()) throw UsageError(lang::Tr("--window needs a size, such as 1280x720"));
      // The next argument is taken as the size even if it looks like an option; "--window --help"
      // fails as the size '--help'.
      size = args[++i];
    } else if (arg.starts_with("--window=")) {
      // 9 is the length of "--window=". "--window=" alone leaves an empty size, which is reported
      // as ''.
      size = arg.substr(9);
    } else {
      // TRANSLATORS: the option as given
      throw UsageError(lang::Fill(lang::Tr("unknown option '%s'"), {arg}));
    }
    result.window = ParseWindowSize(size);
    if (!result.window)
      throw UsageError(lang::Fill(
          // TRANSLATORS: the smallest and the largest side, and the size as given
          lang::Tr("--window takes WIDTHxHEIGHT with each side from %s to %s pixels, such as "
                   "1280x720; got '%s'"),
          {std::to_string(kMinWindowSide), std::to_string(kMaxWindowSide), size}));
  }
  return result;
}

std::string UsageText(const std::string& program) {
  // %1$s is used twice, so both usage lines show the same program name.
  return lang::Fill(
      // TRANSLATORS: the whole of --help; %1$s is the program's name as started. Translate the
      // descriptions, not the options, and keep the lines about as long as these.
      lang::Tr("Usage: %1$s [--window WIDTHxHEIGHT]\n"
               "       %1$s --help | --version\n"
               "\n"
               "Zarven 3D, a 3D arcade shooter. Fly low over a snowy landscape and strike enemy jets\n"
               "with lightning: rest the pointer at the left or right edge of the screen to turn,\n"
               "click a jet to strike it. A game lasts 180 seconds; Escape ends it, and Escape between\n"
               "games quits.\n"
               "\n"
               "Keys: P or Pause pauses a game and resumes it (a click resumes it too), M mutes and\n"
               "unmutes the sound, F11 or Alt+Enter switches between full screen and a window.\n"
               "\n"
               "Options:\n"
               "  --window WIDTHxHEIGHT  play in a window of that size instead of full screen,\n"
               "                         laid out as on a screen of that size (e.g. 1280x720)\n"
               "  -h, --help             show this help and exit\n"
               "  --version              show the version and exit\n"
               "\n"
               "Started from a folder that holds the game's data files (terrain.bmp and the others),\n"
               "the game runs there and keeps its high scores in hiscore.lst there. Started from\n"
               "anywhere else it runs in $XDG_DATA_HOME/zarven3d (by default ~/.local/share/zarven3d).\n"
               "Settings are kept in ~/.config/zarven3d/zarven3d.conf and a log of the error output\n"
               "in ~/.local/state/zarven3d/zarven3d.log (see zarven3d(6) for the XDG folders).\n"),
      {program});
}

// The name, version and line break are joined into one literal at compile time.
std::string VersionText() { return "Zarven 3D " ZARVEN_VERSION "\n"; }

}  // namespace zarven::app
