#pragma once
// The command texts the media interpreter understands, read into a plain struct:
//   open FILE [type waveaudio|sequencer] alias NAME
//   play NAME from 0
//   status NAME mode
//   close NAME
//   pause NAME, resume NAME        music only: holds the piece where it is, and goes on from there
//   setaudio NAME off|on           silences the device's output, and gives it back
// Words are separated by blanks; keywords and aliases are matched without regard to case.
#include <cstdint>
#include <string>
#include <string_view>

namespace zarven::sound {

// Result codes of the media interpreter (0 is success).
enum MediaError : std::uint32_t {
  kMediaOk = 0,
  kMediaUnknownCommand = 1,     // empty text or a command word it does not know
  kMediaBadParameter = 2,       // a known command with missing, extra or wrong words
  kMediaUnknownAlias = 3,       // no device is open under that alias
  kMediaAliasInUse = 4,         // open with an alias that is already open
  kMediaUnknownDeviceType = 5,  // no device type given and none follows from the file name
  kMediaCannotOpenFile = 6,     // missing, unreadable or unplayable file
  kMediaNoSoundOutput = 7,      // the sound output could not be started at all
};

enum class MediaVerb { Open, Play, Status, Close, Pause, Resume, SetAudio };

struct MediaCommand {
  MediaVerb verb = MediaVerb::Open;
  std::string alias;    // as written; compare with AliasKey
  std::string file;     // open only
  std::string type;     // open only, lower case; empty when not given
  bool audioOn = true;  // setaudio only: "on" or "off"
};

struct ParsedMediaCommand {
  std::uint32_t error = kMediaOk;
  MediaCommand command;
};

ParsedMediaCommand ParseMediaCommand(std::string_view text);

// Aliases name the same device whatever their case.
std::string AliasKey(std::string_view alias);

}  // namespace zarven::sound
