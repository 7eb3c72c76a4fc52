#include "app/Settings.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <system_error>

#include "app/CommandLine.h"
#include "app/PlayerFolder.h"
#include "lang/Tr.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace zarven::app {
namespace fs = std::filesystem;
namespace {

// No settings file is anywhere near this; anything larger is not one.
constexpr std::size_t kLargestFile = 1 << 20;

// The settings file, whole; a file larger than any settings file is unreadable.
platform::FileRead ReadSettingsFile(const fs::path& path) {
  platform::FileRead file = platform::ReadRegularFile(platform::Utf8(path), kLargestFile);
  if (file.larger) {
    file.state = platform::FileRead::State::Unreadable;
    file.bytes.clear();
    file.reason = lang::Tr("it is larger than 1 MiB, which no settings file is");
  }
  return file;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One line of the file, without its line break.
struct Line {
  std::string_view text;
  std::string_view ending;  // "\n", "\r\n" or nothing (the last line)
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    std::size_t endingLength = end == std::string_view::npos ? 0 : 1;
    if (endingLength == 1 && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      endingLength = 2;
    }
    lines.push_back({line, text.substr(line.size(), endingLength)});
    text.remove_prefix(line.size() + endingLength);
  }
  return lines;
}

struct Setting {
  enum class Kind { Nothing, Setting, Malformed };
  Kind kind = Kind::Nothing;
  std::string_view key, value;
};

Setting ParseLine(std::string_view line) {
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // the mark some editors put first
  line = Trimmed(line);
  if (line.empty() || line.front() == '#') return {};
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty())
    return {Setting::Kind::Malformed, {}, {}};
  std::string_view value = Trimmed(line.substr(equals + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return {Setting::Kind::Setting, Trimmed(line.substr(0, equals)), value};
}

// The value as it is written: in quotes where the spaces around it, or quotes of its own,
// would otherwise be lost when it is read.
std::string Written(const std::string& value) {
  if (value.empty() || IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"')
    return '"' + value + '"';
  return value;
}

// Well-formed UTF-8 without control characters: a name as the dialog can show it.
bool IsNameText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x20 || lead == 0x7F) return false;
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

std::string WithoutControlCharacters(const std::string& text) {
  std::string kept;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept.push_back(c);
  }
  return kept;
}

// A value from the file as a message may show it: printable ASCII, not too long.
std::string Shown(std::string_view value) {
  std::string shown;
  for (const char c : value.substr(0, 40)) shown.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  if (value.size() > 40) shown += "...";
  return '"' + shown + '"';
}

std::optional<bool> YesOrNo(std::string_view value) {
  std::string lower(value);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (lower == "yes" || lower == "true" || lower == "on" || lower == "1") return true;
  if (lower == "no" || lower == "false" || lower == "off" || lower == "0") return false;
  return std::nullopt;
}

// Takes one setting into `settings`; returns what was wrong with it, or "". A key the game
// does not know is no fault: it may be another version's.
std::string Apply(const Setting& setting, Settings& settings) {
  const std::string_view value = setting.value;
  if (setting.key == "name") {
    settings.playerName.reset();
    if (!IsNameText(value)) return lang::Tr("the name is not one line of UTF-8 text; no name is remembered");
    settings.playerName = std::string(value);
  } else if (setting.key == "muted") {
    const std::optional<bool> muted = YesOrNo(value);
    settings.muted = muted.value_or(false);
    // TRANSLATORS: the keyword and its values stay as they are; %s is the value found, in quotes
    if (!muted) return lang::Fill(lang::Tr("muted is \"yes\" or \"no\", not %s; \"no\" is used"), {Shown(value)});
  } else if (setting.key == "screen") {
    settings.fullScreen = value != "window";
    if (value != "full" && value != "window")
      // TRANSLATORS: the keyword and its values stay as they are; %s is the value found, in quotes
      return lang::Fill(lang::Tr("screen is \"full\" or \"window\", not %s; \"full\" is used"), {Shown(value)});
  } else if (setting.key == "window") {
    settings.window = ParseWindowSize(value);
    if (!settings.window)
      return lang::Fill(
          // TRANSLATORS: the keyword stays as it is; the smallest and largest side, then the value found
          lang::Tr(
              "window is WIDTHxHEIGHT with each side from %s to %s pixels, such as 1280x720, not %s; it is not used"),
          {std::to_string(kMinWindowSide), std::to_string(kMaxWindowSide), Shown(value)});
  }
  return {};
}

// `text` with the lines of the `changes`' keys set to their new values, the keys that have
// no line added at the end, and every other line as it was.
std::string WithChanges(std::string_view text, const std::vector<std::pair<std::string, std::string>>& changes) {
  std::string out;
  std::vector<bool> written(changes.size(), false);
  for (const Line& line : SplitLines(text)) {
    const Setting setting = ParseLine(line.text);
    const auto change = std::find_if(changes.begin(), changes.end(), [&](const auto& c) {
      return setting.kind == Setting::Kind::Setting && c.first == setting.key;
    });
    if (change == changes.end()) {
      out.append(line.text);
    } else {
      out += change->first + " = " + Written(change->second);
      written[static_cast<std::size_t>(change - changes.begin())] = true;
    }
    out.append(line.ending);
  }
  if (!out.empty() && out.back() != '\n') out.push_back('\n');
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!written[i]) out += changes[i].first + " = " + Written(changes[i].second) + "\n";
  }
  return out;
}

}  // namespace

std::optional<platform::WindowSize> StartWindow(const std::optional<platform::WindowSize>& commandLine,
                                                const Settings& settings) {
  if (commandLine) return commandLine;
  if (!settings.fullScreen && settings.window) return settings.window;
  return std::nullopt;
}

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {}

std::string SettingsFile::Load() {
  values_ = Settings{};
  if (path_.empty()) return {};
  const platform::FileRead file = ReadSettingsFile(path_);
  if (file.state == platform::FileRead::State::Unreadable)
    return lang::Fill(
        // TRANSLATORS: the settings file's path and the reason
        lang::Tr("%s: cannot be read (%s); the game starts with the default settings and leaves the file as it is"),
        {platform::Utf8(path_), file.reason});
  std::string firstFault;
  int number = 0;
  for (const Line& line : SplitLines(file.bytes)) {
    ++number;
    const Setting setting = ParseLine(line.text);
    std::string fault;
    if (setting.kind == Setting::Kind::Malformed)
      fault = lang::Tr("not a setting (key = value), a comment (#) or a blank line; it is left out");
    else if (setting.kind == Setting::Kind::Setting)
      fault = Apply(setting, values_);
    if (!fault.empty() && firstFault.empty())
      // TRANSLATORS: the settings file's path, the line's number and what is wrong with it
      firstFault = lang::Fill(lang::Tr("%s: line %s: %s"), {platform::Utf8(path_), std::to_string(number), fault});
  }
  return firstFault;
}

std::string SettingsFile::SetPlayerName(const std::string& utf8) {
  const std::string name = WithoutControlCharacters(utf8);
  if (values_.playerName == name) return {};
  values_.playerName = name;
  return Save({{"name", name}});
}

std::string SettingsFile::SetMuted(bool muted) {
  if (values_.muted == muted) return {};
  values_.muted = muted;
  return Save({{"muted", muted ? "yes" : "no"}});
}

std::string SettingsFile::SetScreen(bool fullScreen, std::optional<platform::WindowSize> window) {
  if (values_.fullScreen == fullScreen && (!window || window == values_.window)) return {};
  values_.fullScreen = fullScreen;
  std::vector<std::pair<std::string, std::string>> changes{{"screen", fullScreen ? "full" : "window"}};
  if (window) {
    values_.window = window;
    changes.emplace_back("window", std::to_string(window->width) + "x" + std::to_string(window->height));
  }
  return Save(changes);
}

std::string SettingsFile::Save(const std::vector<std::pair<std::string, std::string>>& changes) {
  if (path_.empty()) return {};
  // Through a symbolic link (settings kept with a person's other files elsewhere): its target.
  fs::path target = path_;
  std::error_code error;
  if (fs::is_symlink(path_, error)) {
    if (fs::path resolved = fs::canonical(path_, error); !error) target = resolved;
  }
  const auto cannot = [this](const std::string& why) {
    // TRANSLATORS: the settings file's path and the reason
    return lang::Fill(lang::Tr("cannot save the settings in %s: %s"), {platform::Utf8(path_), why});
  };
  const platform::FileRead current = ReadSettingsFile(target);
  if (current.state == platform::FileRead::State::Unreadable) {
    const std::string why = lang::Fill(
        // TRANSLATORS: the reason the file cannot be read
        lang::Tr("the file cannot be read (%s), so it is left as it is"), {current.reason});
    return SaidOnce(cannot(why));
  }
  const std::string text =
      WithChanges(current.state == platform::FileRead::State::Read ? current.bytes : "# Zarven 3D settings\n", changes);
  if (current.state == platform::FileRead::State::Read && text == current.bytes) return {};
  if (std::string why = MakePrivateFolders(target.parent_path()); !why.empty()) return SaidOnce(cannot(why));
  try {
    platform::ReplaceFileAtomically(
        platform::Utf8(target),
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const platform::FileError& e) {
    return SaidOnce(cannot(e.what()));
  }
  lastError_.clear();
  return {};
}

std::string SettingsFile::SaidOnce(std::string error) {
  if (error == lastError_) return {};
  lastError_ = error;
  return error;
}

}  // namespace zarven::app
