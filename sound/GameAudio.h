#pragma once
// Background music and the shot sound, driven by media command texts. The music "musik"
// loops for the whole run: every frame its mode is read and compared with the previous
// frame's, and any change starts the piece again from the beginning.
#include "sound/MediaControl.h"

namespace zarven::sound {

// At start-up: opens and starts the music, takes its first mode text into musicModeNow
// and musicModePrev, then opens the shot sound "schuss". Without sound (muted from the start)
// both are opened and turned off before the music starts, so that not a moment of it plays.
void OpenAudio(MediaControl& mci, char (&musicModeNow)[256], char (&musicModePrev)[257], bool soundOn = true);

// Once per frame, in every state: restarts the music whenever its mode text changed.
void PollMusic(MediaControl& mci, char (&musicModeNow)[256], char (&musicModePrev)[257]);

// On every shot: starts the shot sound from its beginning, cutting off the previous one.
void PlayShotSound(MediaControl& mci);

// While a game is paused: holds the music where it is; resuming goes on from there.
void PauseMusic(MediaControl& mci);
void ResumeMusic(MediaControl& mci);

// Turns the music and the shot sound off together, or on again.
void SetSoundOn(MediaControl& mci, bool on);

// At shutdown: closes the music, then the shot sound.
void CloseAudio(MediaControl& mci);

}  // namespace zarven::sound
