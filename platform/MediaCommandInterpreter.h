#pragma once
// The game's media command interpreter on SDL2_mixer: opens music and sound files under
// aliases, plays them from the start, reports whether they are playing and closes them.
// MIDI pieces play through FluidSynth with a General MIDI soundfont; sounds play as
// chunks, each on a mixer channel of its own, so that playing one again cuts it off and
// starts it over. Where no sound device opens, it plays into SDL's dummy driver: the
// commands behave the same, nothing is heard and nothing is reported.
// One instance at a time per process: it owns SDL's audio subsystem and the mixer.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/MediaCommand.h"
#include "platform/MediaControl.h"

namespace zarven::platform {

class MediaCommandInterpreter final : public MediaControl {
 public:
  MediaCommandInterpreter();
  ~MediaCommandInterpreter() override;
  MediaCommandInterpreter(const MediaCommandInterpreter&) = delete;
  MediaCommandInterpreter& operator=(const MediaCommandInterpreter&) = delete;

  std::uint32_t SendString(const char* command, char* returnBuffer, unsigned capacity) override;

  // False when not even the dummy driver could be opened; every open then fails.
  bool HasSoundOutput() const { return soundReady_; }

 private:
  struct Device;

  std::uint32_t Run(std::string_view text, std::string& answer);
  std::uint32_t Open(const MediaCommand& command);
  std::uint32_t Play(Device& device);
  std::string_view Mode(const Device& device) const;
  void Release(Device& device);
  int FreeChannel() const;

  bool soundReady_ = false;
  std::map<std::string, std::unique_ptr<Device>> devices_;  // by AliasKey
  const Device* currentMusic_ = nullptr;  // the mixer plays one music stream at a time
};

}  // namespace zarven::platform
