#pragma once
// Background music and the shot sound, driven by media command texts. The music "musik"
// loops for the whole run: every frame its mode is read and compared with the previous
// frame's, and any change starts the piece again from the beginning.
#include "sound/MediaControl.h"

namespace zarven::audio {

// At start-up: opens and starts the music, takes its first mode text into MusicModeNow
// and MusicModePrev, then opens the shot sound "schuss".
void OpenAudio(platform::MediaControl& mci, char (&MusicModeNow)[256], char (&MusicModePrev)[257]);

// Once per frame, in every state: restarts the music whenever its mode text changed.
void PollMusic(platform::MediaControl& mci, char (&MusicModeNow)[256], char (&MusicModePrev)[257]);

// On every shot: starts the shot sound from its beginning, cutting off the previous one.
void PlayShotSound(platform::MediaControl& mci);

// When the main window goes: closes the music, then the shot sound.
void CloseAudio(platform::MediaControl& mci);

}  // namespace zarven::audio
