/*
 * Runs the game's text media commands on SDL2_mixer and keeps the opened devices in a map by
 * AliasKey. The constructor chooses the soundfonts and opens the mixer, falling back to the dummy
 * audio driver, and notes each reason for silence in warnings_. SendString parses a command and
 * dispatches it: Open loads a MIDI file into memory as music or a WAV file as a chunk on a channel
 * of its own. Play, Status and Close then act on an existing alias. The answer text is copied into
 * the caller's buffer only when the command succeeds; otherwise the buffer gets an empty string.
 */
#include "platform/MediaCommandInterpreter.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/MidiLength.h"

namespace zarven::platform {
namespace {

// The fallback candidates, tried in order; the first is also handed to the mixer when no candidate
// exists.
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};
constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

using Clock = std::chrono::steady_clock;

struct MusicDeleter {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// The tail is passed through AliasKey before the comparison, so a file's extension is matched the
// way aliases are.
bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         AliasKey(std::string_view(text).substr(text.size() - suffix.size())) == suffix;
}

// Returns nullopt when the file cannot be opened or a read fails part way; an empty file gives an
// empty vector.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

// When the mixer fails to open, the audio subsystem is shut again, so a second attempt starts from
// nothing.
bool StartMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) == 0)
    return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// Truncates to capacity - 1 bytes and always terminates: with capacity 4, "playing" becomes "pla".
void WriteAnswer(char* buffer, unsigned capacity, std::string_view answer) {
  if (buffer == nullptr || capacity == 0) return;
  const std::size_t length = std::min<std::size_t>(answer.size(), capacity - 1);
  std::memcpy(buffer, answer.data(), length);
  buffer[length] = '\0';
}

bool Exists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

}  // namespace

// Given "a;b" where only b exists, the whole "a;b" is returned, because the mixer takes the list
// as given. An empty environment value counts as not set.
std::string ChooseSoundFonts(const char* fromEnvironment) {
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
    const std::string_view paths(fromEnvironment);
    for (std::size_t start = 0; start <= paths.size();) {
      const std::size_t end = std::min(paths.find(';', start), paths.size());
      // end > start skips empty parts, as in "a;;b" or a trailing ';'.
      if (end > start && Exists(std::string(paths.substr(start, end - start)))) return std::string(paths);
      start = end + 1;
    }
    return {};
  }
  for (const char* path : kSoundFonts)
    if (Exists(path)) return path;
  return {};
}

// A music device has channel -1; startedAt is set by each successful Play and, together with
// length, decides whether the piece still counts as playing.
struct MediaCommandInterpreter::Device {
  bool isMusic = false;
  std::vector<std::uint8_t> midiBytes;  // outlives the music made from it (declared first)
  std::unique_ptr<Mix_Music, MusicDeleter> music;
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  int channel = -1;
  std::chrono::duration<double> length{};
  Clock::time_point startedAt{};
};

MediaCommandInterpreter::MediaCommandInterpreter() {
  // FluidSynth with our soundfont, even where a Timidity set-up happens to be installed.
  SDL_SetHint("SDL_MIXER_DISABLE_TIMIDITY", "1");
  const char* fromEnvironment = SDL_getenv("SDL_SOUNDFONTS");
  const std::string soundFonts = ChooseSoundFonts(fromEnvironment);
  if (soundFonts.empty()) {
    warnings_.push_back(fromEnvironment != nullptr && *fromEnvironment != '\0'
                            ? "no soundfont at " + std::string(fromEnvironment) + " (SDL_SOUNDFONTS); the music is silent"
                            : "no General MIDI soundfont in /usr/share/sounds/sf2 (install timgm6mb-soundfont or "
                              "fluid-soundfont-gm, or set SDL_SOUNDFONTS); the music is silent");
  }
  // The mixer gets a path even when none exists; the warning above already says the music is
  // silent.
  Mix_SetSoundFonts(soundFonts.empty() ? kSoundFonts[0] : soundFonts.c_str());
  Mix_Init(MIX_INIT_MID);
  soundReady_ = StartMixer();
  if (!soundReady_) {
    // No usable sound device: play into the dummy driver so the game runs on, silently.
    warnings_.push_back("no sound device could be opened (" + std::string(SDL_GetError()) +
                        "); the game plays silently");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    soundReady_ = StartMixer();
    // The override is dropped once the mixer is open, so that it outlives only this attempt.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
}

// Every device is halted before the map frees it, and audio is closed only if it was opened.
MediaCommandInterpreter::~MediaCommandInterpreter() {
  for (auto& entry : devices_) Release(*entry.second);
  devices_.clear();
  if (soundReady_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Mix_Quit();
}

std::uint32_t MediaCommandInterpreter::SendString(const char* command, char* returnBuffer,
                                                  unsigned capacity) {
  std::string answer;
  // A null command answers as an unknown command.
  const std::uint32_t result = command ? Run(command, answer) : kMediaUnknownCommand;
  // A failed command leaves nothing in the caller's buffer.
  if (result != kMediaOk) answer.clear();
  WriteAnswer(returnBuffer, capacity, answer);
  return result;
}

std::uint32_t MediaCommandInterpreter::Run(std::string_view text, std::string& answer) {
  const ParsedMediaCommand parsed = ParseMediaCommand(text);
  if (parsed.error != kMediaOk) return parsed.error;
  const MediaCommand& command = parsed.command;
  if (command.verb == MediaVerb::Open) return Open(command);

  // Looked up through AliasKey, as Open stores it.
  const auto found = devices_.find(AliasKey(command.alias));
  if (found == devices_.end()) return kMediaUnknownAlias;
  Device& device = *found->second;
  switch (command.verb) {
    case MediaVerb::Play:
      return Play(device);
    case MediaVerb::Status:
      answer = Mode(device);
      return kMediaOk;
    case MediaVerb::Close:
      Release(device);
      devices_.erase(found);
      return kMediaOk;
    // Open returned above; this case only completes the switch.
    case MediaVerb::Open:
      break;
  }
  return kMediaUnknownCommand;
}

std::uint32_t MediaCommandInterpreter::Open(const MediaCommand& command) {
  const std::string key = AliasKey(command.alias);
  // A duplicate alias is refused, and the device already open under it is left as it was.
  if (devices_.count(key) != 0) return kMediaAliasInUse;

  std::string type = command.type;
  if (type.empty()) {
    if (EndsWith(command.file, ".mid") || EndsWith(command.file, ".midi"))
      type = "sequencer";
    else if (EndsWith(command.file, ".wav"))
      type = "waveaudio";
  }
  // The type is checked before the sound output, so an unknown type is reported even when the game
  // is silent.
  if (type != "sequencer" && type != "waveaudio") return kMediaUnknownDeviceType;
  if (!soundReady_) return kMediaNoSoundOutput;

  // On any early return below, the unique_ptr frees the partly built device.
  auto device = std::make_unique<Device>();
  if (type == "sequencer") {
    auto bytes = ReadWholeFile(command.file);
    if (!bytes) return kMediaCannotOpenFile;
    // A MIDI file whose length cannot be worked out is refused before it reaches the mixer.
    const std::optional<double> seconds = MidiLengthSeconds(*bytes);
    if (!seconds) return kMediaCannotOpenFile;
    device->isMusic = true;
    device->midiBytes = std::move(*bytes);
    device->length = std::chrono::duration<double>(*seconds);
    // The stream reads midiBytes in place; SDL_TRUE makes the music free the stream when it is
    // freed.
    SDL_RWops* source = SDL_RWFromConstMem(device->midiBytes.data(),
                                           static_cast<int>(device->midiBytes.size()));
    if (source == nullptr) return kMediaCannotOpenFile;
    device->music.reset(Mix_LoadMUSType_RW(source, MUS_MID, SDL_TRUE));
    if (!device->music) return kMediaCannotOpenFile;
  } else {
    SDL_RWops* source = SDL_RWFromFile(command.file.c_str(), "rb");
    if (source == nullptr) return kMediaCannotOpenFile;
    device->chunk.reset(Mix_LoadWAV_RW(source, SDL_TRUE));
    if (!device->chunk) return kMediaCannotOpenFile;
    // With 8 mixer channels allocated and channels 0 to 7 taken, channel 8 is chosen and the mixer
    // grows to 9 channels; Mix_AllocateChannels(-1) only asks for the count.
    device->channel = FreeChannel();
    if (device->channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(device->channel + 1);
  }
  devices_.emplace(key, std::move(device));
  return kMediaOk;
}

// The lowest channel that no device holds; music devices hold -1 and never take one, and the loop
// ends because there are finitely many devices.
int MediaCommandInterpreter::FreeChannel() const {
  for (int channel = 0;; ++channel) {
    const bool taken = std::any_of(devices_.begin(), devices_.end(), [&](const auto& entry) {
      return entry.second->channel == channel;
    });
    if (!taken) return channel;
  }
}

std::uint32_t MediaCommandInterpreter::Play(Device& device) {
  if (device.isMusic) {
    // A piece restarted within moments of its own start is already at its beginning: the
    // synthesizer, restarted again so soon, would drop the notes of the first beat (the music
    // watch restarts a finished piece twice, on two successive frames). It plays on instead.
    constexpr auto kJustStarted = std::chrono::milliseconds(250);
    const auto played = Clock::now() - device.startedAt;
    if (Mode(device) == "playing" && played < kJustStarted) return kMediaOk;
    // Starting a piece always begins it from its first tick and stops any other music.
    if (Mix_PlayMusic(device.music.get(), 0) != 0) {
      // After a failed start no device counts as the current music, so every music device reports
      // "stopped".
      currentMusic_ = nullptr;
      return kMediaCannotOpenFile;
    }
    currentMusic_ = &device;
    device.startedAt = Clock::now();
    return kMediaOk;
  }
  // A fixed channel: playing the sound again cuts off the previous playing of it.
  if (Mix_PlayChannel(device.channel, device.chunk.get(), 0) < 0) return kMediaCannotOpenFile;
  return kMediaOk;
}

std::string_view MediaCommandInterpreter::Mode(const Device& device) const {
  if (device.isMusic) {
    // The synthesizer holds the piece open for its note tails and a fixed wait after the
    // last event; the piece is over for us once its own length has played.
    const bool playing = currentMusic_ == &device && Mix_PlayingMusic() != 0 &&
                         Clock::now() - device.startedAt < device.length;
    return playing ? "playing" : "stopped";
  }
  return Mix_Playing(device.channel) != 0 ? "playing" : "stopped";
}

// Only the mixer's current piece is halted; the device's music and chunk are freed when the device
// itself is destroyed.
void MediaCommandInterpreter::Release(Device& device) {
  if (device.isMusic) {
    if (currentMusic_ == &device) {
      Mix_HaltMusic();
      currentMusic_ = nullptr;
    }
  } else if (device.channel >= 0) {
    Mix_HaltChannel(device.channel);
  }
}

}  // namespace zarven::platform
