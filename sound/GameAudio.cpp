#include "sound/GameAudio.h"

#include <cstring>

namespace zarven::sound {
namespace {

// The mode text is read up to its terminator, or over the whole buffer should an answer
// ever fill it without one; musicModePrev has room for that and its own terminator.
template <std::size_t N>
std::size_t TextLength(const char (&buffer)[N]) {
  const void* end = std::memchr(buffer, '\0', N);
  return end ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : N;
}

void RememberMode(const char (&musicModeNow)[256], char (&musicModePrev)[257]) {
  const std::size_t length = TextLength(musicModeNow);
  std::memcpy(musicModePrev, musicModeNow, length);
  musicModePrev[length] = '\0';
}

bool ModeChanged(const char (&musicModeNow)[256], const char (&musicModePrev)[257]) {
  const std::size_t length = TextLength(musicModeNow);
  // Byte for byte, case counts; equal lengths mean Prev's terminator sits at `length`.
  return TextLength(musicModePrev) != length || std::memcmp(musicModeNow, musicModePrev, length) != 0;
}

}  // namespace

// Every command's result is ignored: a missing or unplayable file only means no music or
// no shot sound, and the game goes on without a word.

void OpenAudio(MediaControl& mci, char (&musicModeNow)[256], char (&musicModePrev)[257], bool soundOn) {
  mci.SendCommand("open DB2.mid alias musik", nullptr, 0);
  if (!soundOn) {
    mci.SendCommand("setaudio musik off", nullptr, 0);
    mci.SendCommand("open launch.wav type waveaudio alias schuss", nullptr, 0);
    mci.SendCommand("setaudio schuss off", nullptr, 0);
  }
  mci.SendCommand("play musik from 0", nullptr, 0);
  mci.SendCommand("status musik mode", musicModeNow, 256);
  RememberMode(musicModeNow, musicModePrev);
  if (soundOn) mci.SendCommand("open launch.wav type waveaudio alias schuss", nullptr, 0);
}

void PollMusic(MediaControl& mci, char (&musicModeNow)[256], char (&musicModePrev)[257]) {
  mci.SendCommand("status musik mode", musicModeNow, 256);
  // Every change counts, the return to playing after a restart too: at the end of the
  // piece it is started on two successive frames, both times from its beginning.
  if (ModeChanged(musicModeNow, musicModePrev)) mci.SendCommand("play musik from 0", nullptr, 0);
  RememberMode(musicModeNow, musicModePrev);
}

void PlayShotSound(MediaControl& mci) { mci.SendCommand("play schuss from 0", nullptr, 0); }

void PauseMusic(MediaControl& mci) { mci.SendCommand("pause musik", nullptr, 0); }

void ResumeMusic(MediaControl& mci) { mci.SendCommand("resume musik", nullptr, 0); }

void SetSoundOn(MediaControl& mci, bool on) {
  mci.SendCommand(on ? "setaudio musik on" : "setaudio musik off", nullptr, 0);
  mci.SendCommand(on ? "setaudio schuss on" : "setaudio schuss off", nullptr, 0);
}

void CloseAudio(MediaControl& mci) {
  mci.SendCommand("close musik", nullptr, 0);
  mci.SendCommand("close schuss", nullptr, 0);
}

}  // namespace zarven::sound
