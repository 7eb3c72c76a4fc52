#pragma once
// The game's media command interpreter on SDL2_mixer: opens music and sound files under
// aliases, plays them from the start, pauses and resumes them, turns their output off and on,
// reports whether they are playing and closes them.
// MIDI pieces play through FluidSynth with a General MIDI soundfont; sounds play as
// chunks, each on a mixer channel of its own, so that playing one again cuts it off and
// starts it over. Where no sound device opens, it plays into SDL's dummy driver: the
// commands behave the same and nothing is heard; Warnings() says so, for the program to tell.
// One instance at a time per process: it owns SDL's audio subsystem and the mixer.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/MediaCommand.h"
#include "sound/MediaControl.h"

namespace zarven::sound {

struct SoundFontChoice {
  std::string paths;                  // for the mixer, separated by ';'; empty when none can be used
  std::vector<std::string> warnings;  // one line for each soundfont that cannot be used
};

// The General MIDI soundfonts the music plays with: those of `fromEnvironment`
// ($SDL_SOUNDFONTS, paths separated by ':' or ';', as the mixer reads it) that can be used;
// when it names none that can, the first usable of `defaults`. Each soundfont that cannot be
// used gets a line naming it, why, and what plays instead (another soundfont, or nothing).
SoundFontChoice ChooseSoundFonts(const char* fromEnvironment, const std::vector<std::string>& defaults);

// Debian's choice of General MIDI soundfont (default-GM.sf2), then TimGM6mb.
const std::vector<std::string>& DefaultSoundFonts();

// What the mixer's thread counts after every buffer it mixed: the bytes of output, and whether
// to silence the buffer as a whole (every open device is off: a synthesizer at no volume still
// leaves the faintest noise, and the game's mute is true silence).
struct MixerOutput {
  std::atomic<std::uint64_t> bytesMixed{0};
  std::atomic<bool> silenced{false};
};

class MediaCommandInterpreter final : public MediaControl {
 public:
  MediaCommandInterpreter();
  ~MediaCommandInterpreter() override;
  MediaCommandInterpreter(const MediaCommandInterpreter&) = delete;
  MediaCommandInterpreter& operator=(const MediaCommandInterpreter&) = delete;

  std::uint32_t SendCommand(const char* command, char* returnBuffer, unsigned capacity) override;

  // False when not even the dummy driver could be opened; every open then fails.
  bool HasSoundOutput() const { return soundReady_; }
  // Why the game is silent, one sentence each: no sound device, no soundfont for the music.
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  struct Device;

  std::uint32_t Run(std::string_view text, std::string& answer);
  std::uint32_t Open(const MediaCommand& command);
  std::uint32_t Play(Device& device);
  std::uint32_t Pause(Device& device);
  std::uint32_t Resume(Device& device);
  void SetAudio(Device& device, bool on);
  void SilenceWhenAllOff();
  std::string_view Mode(const Device& device) const;
  void Release(Device& device);
  int FreeChannel() const;

  // Playing time of the mixer's output since `bytes` of it had been mixed.
  double SecondsMixedSince(std::uint64_t bytes) const;

  // Bytes of output the mixer has produced since it opened, counted on its own thread: a
  // piece has played as much as has been mixed of it, however late or early the game asks.
  MixerOutput output_;
  int framesPerSecond_ = 0;
  int bytesPerFrame_ = 0;
  bool soundReady_ = false;
  // Something to play MIDI with (a soundfont; on Windows a MIDI output); without it music
  // files do not open.
  bool canPlayMidi_ = false;
  std::vector<std::string> warnings_;
  std::map<std::string, std::unique_ptr<Device>> devices_;  // by AliasKey
  const Device* currentMusic_ = nullptr;                    // the mixer plays one music stream at a time
};

}  // namespace zarven::sound
