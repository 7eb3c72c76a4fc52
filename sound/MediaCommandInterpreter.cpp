#include "sound/MediaCommandInterpreter.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <mmsystem.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "formats/MidiLength.h"
#include "formats/SoundFont.h"
#include "formats/WholeFile.h"
#include "lang/Tr.h"

namespace zarven::sound {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

struct MusicDeleter {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && AliasKey(std::string_view(text).substr(text.size() - suffix.size())) == suffix;
}

bool StartMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

void WriteAnswer(char* buffer, unsigned capacity, std::string_view answer) {
  if (buffer == nullptr || capacity == 0) return;
  const std::size_t length = std::min<std::size_t>(answer.size(), capacity - 1);
  std::memcpy(buffer, answer.data(), length);
  buffer[length] = '\0';
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : separator) + part;
  return joined;
}

// Why the file at `path` cannot be used as a soundfont, in words; empty when it can.
std::string SoundFontProblem(const std::string& path) {
  try {
    formats::CheckSoundFont(path);
    return {};
  } catch (const std::runtime_error& e) {
    // The reason follows the file's name and a colon (formats/FileError.h).
    const std::string named = path + ": ";
    const std::string_view message = e.what();
    return std::string(message.starts_with(named) ? message.substr(named.size()) : message);
  }
}

}  // namespace

const std::vector<std::string>& DefaultSoundFonts() {
  static const std::vector<std::string> paths = {"/usr/share/sounds/sf2/default-GM.sf2",
                                                 "/usr/share/sounds/sf2/TimGM6mb.sf2"};
  return paths;
}

SoundFontChoice ChooseSoundFonts(const char* fromEnvironment, const std::vector<std::string>& defaults) {
  struct Refused {
    std::string path, why;
  };
  std::vector<std::string> usable;
  std::vector<Refused> refused;
  const bool named = fromEnvironment != nullptr && *fromEnvironment != '\0';
  if (named) {
    const std::string_view paths(fromEnvironment);
    for (std::size_t start = 0; start <= paths.size();) {
      const std::size_t end = std::min(paths.find_first_of(":;", start), paths.size());
      if (end > start) {
        const std::string path(paths.substr(start, end - start));
        if (std::string why = SoundFontProblem(path); why.empty())
          usable.push_back(path);
        else
          // TRANSLATORS: a soundfont's path
          refused.push_back({lang::Fill(lang::Tr("%s (named in SDL_SOUNDFONTS)"), {path}), why});
      }
      start = end + 1;
    }
  }
  if (usable.empty()) {
    for (const std::string& path : defaults) {
      std::error_code error;
      if (!std::filesystem::exists(path, error)) continue;  // not installed: nothing to say about it
      if (std::string why = SoundFontProblem(path); why.empty()) {
        usable.push_back(path);
        break;
      } else {
        refused.push_back({path, why});
      }
    }
  }

  SoundFontChoice choice;
  choice.paths = Join(usable, ";");
  std::string usableInWords;  // "A", "A and B", "A and B and C"
  for (const std::string& path : usable)
    // TRANSLATORS: two soundfonts' paths (the first may be such a list itself)
    usableInWords = usableInWords.empty() ? path : lang::Fill(lang::Tr("%s and %s"), {usableInWords, path});
  for (const Refused& r : refused) {
    if (usable.empty())
      choice.warnings.push_back(
          // TRANSLATORS: the soundfont's path and why it cannot be used, such as "it is cut short"
          lang::Fill(lang::Tr("the soundfont %s cannot be used (%s); the music is silent"), {r.path, r.why}));
    else
      choice.warnings.push_back(
          // TRANSLATORS: the soundfont's path, why it cannot be used, and the soundfonts the
          // music plays with
          lang::Fill(lang::Tr("the soundfont %s cannot be used (%s); the music plays with %s instead"),
                     {r.path, r.why, usableInWords}));
  }
  if (usable.empty() && !named && refused.empty())
    choice.warnings.emplace_back(
        lang::Tr("no General MIDI soundfont in /usr/share/sounds/sf2 (install timgm6mb-soundfont or "
                 "fluid-soundfont-gm, or set SDL_SOUNDFONTS); the music is silent"));
  return choice;
}

struct MediaCommandInterpreter::Device {
  bool isMusic = false;
  std::vector<std::uint8_t> midiBytes;  // outlives the music made from it (declared first)
  std::unique_ptr<Mix_Music, MusicDeleter> music;
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  int channel = -1;
  std::chrono::duration<double> length{};
  std::uint64_t startBytes = 0;  // the mixer's output count when the piece last started
  bool startUnseen = false;      // started since its mode was last asked for
  bool paused = false;
  std::uint64_t pausedBytes = 0;  // the mixer's output count when it was paused
  bool silent = false;            // its output is off
};

namespace {

// Runs on the mixer's thread after every buffer it mixed.
void CountMixed(void* output, Uint8* stream, int bytes) {
  auto* o = static_cast<MixerOutput*>(output);
  o->bytesMixed.fetch_add(static_cast<std::uint64_t>(bytes), std::memory_order_relaxed);
  if (o->silenced.load(std::memory_order_relaxed))
    std::memset(stream, 0, static_cast<std::size_t>(bytes));  // signed samples
}

}  // namespace

MediaCommandInterpreter::MediaCommandInterpreter() {
#ifdef _WIN32
  // Windows plays MIDI with its own synthesizer: no soundfont to find, but a MIDI output.
  // (Wine without one lets a piece open and stop at once, and fails after many such starts.)
  canPlayMidi_ = ::midiOutGetNumDevs() > 0;
  if (!canPlayMidi_) warnings_.emplace_back(lang::Tr("Windows has no MIDI output here; the music is silent"));
#else
  // FluidSynth with our soundfont, even where a Timidity set-up happens to be installed.
  SDL_SetHint("SDL_MIXER_DISABLE_TIMIDITY", "1");
  // The mixer would read SDL_SOUNDFONTS itself; it gets only the soundfonts that can be
  // used, so that the synthesizer never tries one that cannot.
  const SoundFontChoice soundFonts = ChooseSoundFonts(SDL_getenv("SDL_SOUNDFONTS"), DefaultSoundFonts());
  warnings_ = soundFonts.warnings;
  canPlayMidi_ = !soundFonts.paths.empty();
  if (canPlayMidi_) Mix_SetSoundFonts(soundFonts.paths.c_str());
#endif
  Mix_Init(MIX_INIT_MID);
  soundReady_ = StartMixer();
  if (!soundReady_) {
    // No usable sound device: play into the dummy driver so the game runs on, silently.
    // TRANSLATORS: the reason (SDL's message)
    warnings_.push_back(
        lang::Fill(lang::Tr("no sound device could be opened (%s); the game plays silently"), {SDL_GetError()}));
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    soundReady_ = StartMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (soundReady_) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    framesPerSecond_ = frequency;
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    Mix_SetPostMix(CountMixed, &output_);
  }
}

double MediaCommandInterpreter::SecondsMixedSince(std::uint64_t bytes) const {
  if (framesPerSecond_ <= 0 || bytesPerFrame_ <= 0) return 0.0;
  const std::uint64_t frames = (output_.bytesMixed.load(std::memory_order_relaxed) - bytes) / bytesPerFrame_;
  return static_cast<double>(frames) / framesPerSecond_;
}

MediaCommandInterpreter::~MediaCommandInterpreter() {
  for (auto& entry : devices_) Release(*entry.second);
  devices_.clear();
  if (soundReady_) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Mix_Quit();
}

std::uint32_t MediaCommandInterpreter::SendCommand(const char* command, char* returnBuffer, unsigned capacity) {
  std::string answer;
  const std::uint32_t result = command ? Run(command, answer) : kMediaUnknownCommand;
  if (result != kMediaOk) answer.clear();
  WriteAnswer(returnBuffer, capacity, answer);
  return result;
}

std::uint32_t MediaCommandInterpreter::Run(std::string_view text, std::string& answer) {
  const ParsedMediaCommand parsed = ParseMediaCommand(text);
  if (parsed.error != kMediaOk) return parsed.error;
  const MediaCommand& command = parsed.command;
  if (command.verb == MediaVerb::Open) return Open(command);

  const auto found = devices_.find(AliasKey(command.alias));
  if (found == devices_.end()) return kMediaUnknownAlias;
  Device& device = *found->second;
  switch (command.verb) {
    case MediaVerb::Play: return Play(device);
    case MediaVerb::Status:
      // A piece started since the last question is playing, even where it has already
      // ended: a frame longer than a short piece would otherwise only ever see it stopped,
      // and the music watch, which waits for the mode to change, would never start it again.
      answer = device.startUnseen && !device.paused ? "playing" : Mode(device);
      device.startUnseen = false;
      return kMediaOk;
    case MediaVerb::Close:
      Release(device);
      devices_.erase(found);
      SilenceWhenAllOff();
      return kMediaOk;
    case MediaVerb::Pause: return Pause(device);
    case MediaVerb::Resume: return Resume(device);
    case MediaVerb::SetAudio:
      SetAudio(device, command.audioOn);
      SilenceWhenAllOff();
      return kMediaOk;
    case MediaVerb::Open: break;
  }
  return kMediaUnknownCommand;
}

std::uint32_t MediaCommandInterpreter::Open(const MediaCommand& command) {
  const std::string key = AliasKey(command.alias);
  if (devices_.count(key) != 0) return kMediaAliasInUse;

  std::string type = command.type;
  if (type.empty()) {
    if (EndsWith(command.file, ".mid") || EndsWith(command.file, ".midi"))
      type = "sequencer";
    else if (EndsWith(command.file, ".wav"))
      type = "waveaudio";
  }
  if (type != "sequencer" && type != "waveaudio") return kMediaUnknownDeviceType;
  if (!soundReady_) return kMediaNoSoundOutput;

  auto device = std::make_unique<Device>();
  if (type == "sequencer") {
    if (!canPlayMidi_) return kMediaCannotOpenFile;  // nothing to play it with (said at start-up)
    try {
      device->midiBytes = formats::ReadWholeFile(command.file);
    } catch (const std::runtime_error&) {
      return kMediaCannotOpenFile;
    }
    const std::optional<double> seconds = formats::MidiLengthSeconds(device->midiBytes);
    if (!seconds) return kMediaCannotOpenFile;
    device->isMusic = true;
    device->length = std::chrono::duration<double>(*seconds);
    SDL_RWops* source = SDL_RWFromConstMem(device->midiBytes.data(), static_cast<int>(device->midiBytes.size()));
    if (source == nullptr) return kMediaCannotOpenFile;
    device->music.reset(Mix_LoadMUSType_RW(source, MUS_MID, SDL_TRUE));
    if (!device->music) return kMediaCannotOpenFile;
  } else {
    SDL_RWops* source = SDL_RWFromFile(command.file.c_str(), "rb");
    if (source == nullptr) return kMediaCannotOpenFile;
    device->chunk.reset(Mix_LoadWAV_RW(source, SDL_TRUE));
    if (!device->chunk) return kMediaCannotOpenFile;
    device->channel = FreeChannel();
    if (device->channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(device->channel + 1);
  }
  devices_.emplace(key, std::move(device));
  SilenceWhenAllOff();
  return kMediaOk;
}

int MediaCommandInterpreter::FreeChannel() const {
  for (int channel = 0;; ++channel) {
    const bool taken = std::any_of(devices_.begin(), devices_.end(),
                                   [&](const auto& entry) { return entry.second->channel == channel; });
    if (!taken) return channel;
  }
}

std::uint32_t MediaCommandInterpreter::Play(Device& device) {
  if (device.isMusic) {
    // A piece restarted within moments of its own start is already at its beginning: the
    // synthesizer, restarted again so soon, would drop the notes of the first beat (the music
    // watch restarts a finished piece twice, on two successive frames). It plays on instead.
    // Moments of the piece as mixed, not of the clock: on a busy machine two frames can be
    // far apart while the mixer has not yet played anything of the piece.
    constexpr double kJustStartedSeconds = 0.25;
    if (Mode(device) == "playing" && SecondsMixedSince(device.startBytes) < kJustStartedSeconds) return kMediaOk;
    // Starting a piece always begins it from its first tick and stops any other music.
    Mix_VolumeMusic(device.silent ? 0 : MIX_MAX_VOLUME);
    for (auto& entry : devices_)
      if (entry.second->isMusic) entry.second->paused = false;  // the one music stream starts over
    if (Mix_PlayMusic(device.music.get(), 0) != 0) {
      currentMusic_ = nullptr;
      return kMediaCannotOpenFile;
    }
    currentMusic_ = &device;
    device.startBytes = output_.bytesMixed.load(std::memory_order_relaxed);
    device.startUnseen = true;
    return kMediaOk;
  }
  // A fixed channel: playing the sound again cuts off the previous playing of it.
  device.paused = false;
  if (Mix_PlayChannel(device.channel, device.chunk.get(), 0) < 0) return kMediaCannotOpenFile;
  return kMediaOk;
}

std::uint32_t MediaCommandInterpreter::Pause(Device& device) {
  if (device.paused || Mode(device) != "playing") return kMediaOk;  // nothing to hold
  if (device.isMusic)
    Mix_PauseMusic();
  else
    Mix_Pause(device.channel);
  device.paused = true;
  device.pausedBytes = output_.bytesMixed.load(std::memory_order_relaxed);
  return kMediaOk;
}

std::uint32_t MediaCommandInterpreter::Resume(Device& device) {
  if (!device.paused) return kMediaOk;
  device.paused = false;
  if (device.isMusic) {
    // The mixer goes on mixing silence while the piece is held: that time is not the piece's.
    device.startBytes += output_.bytesMixed.load(std::memory_order_relaxed) - device.pausedBytes;
    Mix_ResumeMusic();
  } else {
    Mix_Resume(device.channel);
  }
  return kMediaOk;
}

void MediaCommandInterpreter::SetAudio(Device& device, bool on) {
  device.silent = !on;
  const int volume = on ? MIX_MAX_VOLUME : 0;
  if (!device.isMusic)
    Mix_Volume(device.channel, volume);
  else if (currentMusic_ == &device)
    Mix_VolumeMusic(volume);  // else set when it starts
}

void MediaCommandInterpreter::SilenceWhenAllOff() {
  const bool allOff = !devices_.empty() && std::all_of(devices_.begin(), devices_.end(),
                                                       [](const auto& entry) { return entry.second->silent; });
  output_.silenced.store(allOff, std::memory_order_relaxed);
}

std::string_view MediaCommandInterpreter::Mode(const Device& device) const {
  if (device.paused) return "paused";
  if (device.isMusic) {
    // The synthesizer holds the piece open for its note tails and a fixed wait after the
    // last event; the piece is over for us once its own length has been mixed, however far
    // the clock has gone meanwhile (a busy machine mixes late; the piece then ends late too).
    const bool playing = currentMusic_ == &device && Mix_PlayingMusic() != 0 &&
                         SecondsMixedSince(device.startBytes) < device.length.count();
    return playing ? "playing" : "stopped";
  }
  return Mix_Playing(device.channel) != 0 ? "playing" : "stopped";
}

void MediaCommandInterpreter::Release(Device& device) {
  if (device.isMusic) {
    if (currentMusic_ == &device) {
      Mix_HaltMusic();
      Mix_VolumeMusic(MIX_MAX_VOLUME);
      currentMusic_ = nullptr;
    }
  } else if (device.channel >= 0) {
    Mix_HaltChannel(device.channel);
    Mix_Volume(device.channel, MIX_MAX_VOLUME);  // the channel may serve another sound later
  }
}

}  // namespace zarven::sound
