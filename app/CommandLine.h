#pragma once
// The program's options. Without any the game starts as it always has: full screen.
//   --help, -h        the usage, on standard output
//   --version         the name and version, on standard output
//   --window WxH      play in a normal window of W x H pixels, laid out as a desktop of that size
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

namespace zarven::app {

// The window sizes --window accepts, per side.
inline constexpr int kMinWindowSide = 160;
inline constexpr int kMaxWindowSide = 16384;

struct CommandLine {
  enum class Action { Play, Help, Version };
  Action action = Action::Play;
  std::optional<platform::WindowSize> window;  // Play: in a window of this size instead of full screen
};

// A mistake on the command line; what() says what was wrong, for one line before the usage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "WIDTHxHEIGHT" (or "X"), each side digits only, from kMinWindowSide to kMaxWindowSide;
// nothing when the text is not such a size.
std::optional<platform::WindowSize> ParseWindowSize(std::string_view text);

// `args` are the arguments after the program's name. Throws UsageError on a mistake.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText(const std::string& program);
std::string VersionText();

}  // namespace zarven::app
