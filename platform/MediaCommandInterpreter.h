#pragma once
// The game's media command interpreter on SDL2_mixer: opens music and sound files under
// aliases, plays them from the start, reports whether they are playing and closes them.
// MIDI pieces play through FluidSynth with a General MIDI soundfont; sounds play as
// chunks, each on a mixer channel of its own, so that playing one again cuts it off and
// starts it over. Where no sound device opens, it plays into SDL's dummy driver: the
// commands behave the same and nothing is heard; Warnings() says so, for the program to tell.
// One instance at a time per process: it owns SDL's audio subsystem and the mixer.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MediaCommand.h"
#include "platform/MediaControl.h"

namespace zarven::platform {

// The General MIDI soundfonts the music plays with: `fromEnvironment` ($SDL_SOUNDFONTS, paths
// separated by ';') when given, else Debian's choice of General MIDI soundfont
// (default-GM.sf2), else TimGM6mb. Empty when none of the candidates exists.
std::string ChooseSoundFonts(const char* fromEnvironment);

class MediaCommandInterpreter final : public MediaControl {
 public:
  MediaCommandInterpreter();
  ~MediaCommandInterpreter() override;
  MediaCommandInterpreter(const MediaCommandInterpreter&) = delete;
  MediaCommandInterpreter& operator=(const MediaCommandInterpreter&) = delete;

  std::uint32_t SendString(const char* command, char* returnBuffer, unsigned capacity) override;

  // False when not even the dummy driver could be opened; every open then fails.
  bool HasSoundOutput() const { return soundReady_; }
  // Why the game is silent, one sentence each: no sound device, no soundfont for the music.
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  struct Device;

  std::uint32_t Run(std::string_view text, std::string& answer);
  std::uint32_t Open(const MediaCommand& command);
  std::uint32_t Play(Device& device);
  std::string_view Mode(const Device& device) const;
  void Release(Device& device);
  int FreeChannel() const;

  bool soundReady_ = false;
  std::vector<std::string> warnings_;
  std::map<std::string, std::unique_ptr<Device>> devices_;  // by AliasKey
  const Device* currentMusic_ = nullptr;  // the mixer plays one music stream at a time
};

}  // namespace zarven::platform
