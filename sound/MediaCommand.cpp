/*
 * Parses a media command text into a MediaCommand or an error code. The text is cut into
 * blank-separated words that point into the caller's text, and the first word picks the verb. Each
 * verb's word count and keywords are then checked. Words are copied into the command's strings
 * only once the text is accepted. Keywords are matched case-insensitively by lowering the word
 * only, so every keyword passed to Is must be written in lower case.
 */
#include "sound/MediaCommand.h"

#include <vector>

namespace zarven::sound {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only `word` is lowered, so "OPEN" matches "open", but Is(w, "Open") could never match anything.
bool Is(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (Lower(word[i]) != keyword[i]) return false;
  return true;
}

// Runs of blanks count as one separator, and leading or trailing blanks give no empty words: "
// play  x " yields "play" and "x".
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

ParsedMediaCommand Bad() { return {kMediaBadParameter, {}}; }

ParsedMediaCommand ParseOpen(const std::vector<std::string_view>& w) {
  // open FILE, then "type T" and "alias A" in either order, each at most once.
  if (w.size() < 2) return Bad();
  MediaCommand c;
  c.verb = MediaVerb::Open;
  c.file = std::string(w[1]);
  bool haveType = false, haveAlias = false;
  // Options come in pairs, so a leftover word such as a trailing "type" fails. A second "type" or
  // "alias" falls through to Bad.
  for (std::size_t i = 2; i < w.size(); i += 2) {
    if (i + 1 >= w.size()) return Bad();
    if (Is(w[i], "type") && !haveType) {
      haveType = true;
      // Any type word is accepted here and stored in lower case.
      c.type = AliasKey(w[i + 1]);
    } else if (Is(w[i], "alias") && !haveAlias) {
      haveAlias = true;
      c.alias = std::string(w[i + 1]);
    } else {
      return Bad();
    }
  }
  if (!haveAlias) return Bad();
  return {kMediaOk, c};
}

}  // namespace

std::string AliasKey(std::string_view alias) {
  std::string key(alias);
  for (char& c : key) c = Lower(c);
  return key;
}

ParsedMediaCommand ParseMediaCommand(std::string_view text) {
  const std::vector<std::string_view> w = Words(text);
  if (w.empty()) return {kMediaUnknownCommand, {}};
  if (Is(w[0], "open")) return ParseOpen(w);

  MediaCommand c;
  if (Is(w[0], "play")) {
    // The start position must be exactly the text "0"; "00" or "from 1" is rejected.
    if (w.size() != 4 || !Is(w[2], "from") || w[3] != "0") return Bad();
    c.verb = MediaVerb::Play;
  } else if (Is(w[0], "status")) {
    if (w.size() != 3 || !Is(w[2], "mode")) return Bad();
    c.verb = MediaVerb::Status;
  } else if (Is(w[0], "close") || Is(w[0], "pause") || Is(w[0], "resume")) {
    if (w.size() != 2) return Bad();
    c.verb = Is(w[0], "close") ? MediaVerb::Close : Is(w[0], "pause") ? MediaVerb::Pause : MediaVerb::Resume;
  } else if (Is(w[0], "setaudio")) {
    if (w.size() != 3 || !(Is(w[2], "on") || Is(w[2], "off"))) return Bad();
    c.verb = MediaVerb::SetAudio;
    c.audioOn = Is(w[2], "on");
  } else {
    return {kMediaUnknownCommand, {}};
  }
  // Every branch that reaches this line has already required at least two words, so w[1] exists.
  c.alias = std::string(w[1]);
  return {kMediaOk, c};
}

}  // namespace zarven::sound
