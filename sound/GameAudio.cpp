#include "sound/GameAudio.h"

#include <cstring>

namespace zarven::audio {
namespace {

// The mode text is read up to its terminator, or over the whole buffer should an answer
// ever fill it without one; MusicModePrev has room for that and its own terminator.
template <std::size_t N>
std::size_t TextLength(const char (&buffer)[N]) {
  const void* end = std::memchr(buffer, '\0', N);
  return end ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : N;
}

void RememberMode(const char (&MusicModeNow)[256], char (&MusicModePrev)[257]) {
  const std::size_t length = TextLength(MusicModeNow);
  std::memcpy(MusicModePrev, MusicModeNow, length);
  MusicModePrev[length] = '\0';
}

bool ModeChanged(const char (&MusicModeNow)[256], const char (&MusicModePrev)[257]) {
  const std::size_t length = TextLength(MusicModeNow);
  // Byte for byte, case counts; equal lengths mean Prev's terminator sits at `length`.
  return TextLength(MusicModePrev) != length || std::memcmp(MusicModeNow, MusicModePrev, length) != 0;
}

}  // namespace

// Every command's result is ignored: a missing or unplayable file only means no music or
// no shot sound, and the game goes on without a word.

void OpenAudio(platform::MediaControl& mci, char (&MusicModeNow)[256], char (&MusicModePrev)[257]) {
  mci.SendString("open DB2.mid alias musik", nullptr, 0);
  mci.SendString("play musik from 0", nullptr, 0);
  mci.SendString("status musik mode", MusicModeNow, 256);
  RememberMode(MusicModeNow, MusicModePrev);
  mci.SendString("open launch.wav type waveaudio alias schuss", nullptr, 0);
}

void PollMusic(platform::MediaControl& mci, char (&MusicModeNow)[256], char (&MusicModePrev)[257]) {
  mci.SendString("status musik mode", MusicModeNow, 256);
  // Every change counts, the return to playing after a restart too: at the end of the
  // piece it is started on two successive frames, both times from its beginning.
  if (ModeChanged(MusicModeNow, MusicModePrev)) mci.SendString("play musik from 0", nullptr, 0);
  RememberMode(MusicModeNow, MusicModePrev);
}

void PlayShotSound(platform::MediaControl& mci) { mci.SendString("play schuss from 0", nullptr, 0); }

void CloseAudio(platform::MediaControl& mci) {
  mci.SendString("close musik", nullptr, 0);
  mci.SendString("close schuss", nullptr, 0);
}

}  // namespace zarven::audio
