#pragma once
// The game: its world (the scene), its state machine (idle or playing, paused or not, the
// clock, the score, the Escape latch), its high-score table, and what it does on each event of
// the window it plays in: start-up, a frame, the one-second timer, the mouse, the player's
// keys, the window losing the focus, shutdown. Its state changes
// only through those events; the window that shows it reads the scene and the state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Flight.h"
#include "game/FrameClock.h"
#include "game/HudScaling.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "scene/GameScene.h"
#include "scores/HiscoreFile.h"
#include "scores/HiscoreTable.h"
#include "sound/MediaControl.h"

namespace zarven::game {

// The platform services the game calls.
struct GameServices {
  platform::TickSource& ticks;
  platform::KeySource& keys;
  platform::DesktopSource& desktop;
  platform::ErrorSink& errors;
  sound::MediaControl& media;
  // Closes the game's window (ends the program once start-up has finished).
  std::function<void()> closeWindow;
  // The modal name dialog; returns the name as typed (Windows-1252).
  std::function<std::string()> askPlayerName;
};

// Where the high-score table is kept: "hiscore.lst" in the working folder unless the player's
// own folder is elsewhere. `canSave` is false when start-up found that scores cannot be saved
// at all (and said so once): games then end without trying.
struct ScoreFile {
  std::string path = scores::kHiscoreFileName;
  bool canSave = true;
};

class Game {
 public:
  explicit Game(GameServices services, ScoreFile scoreFile = {});
  ~Game();  // runs Stop
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- what the game does on each event
  // Start-up: the data files, the squadron, the music, the high scores, the head-up layout,
  // then the name dialog. A step that fails is shown in one error box; the steps after it do
  // not run.
  void Start();
  // Shutdown: closes the music and the shot sound (once).
  void Stop();
  // One tick of the frame clock at the high-resolution counter's reading: the lightning
  // reshapes its bolt, then the frame runs.
  void Tick(double counterSeconds);
  // One frame, `deltaTime` seconds after the previous one.
  void OnFrame(double deltaTime, double newTime);
  // The one-second timer: the score line, and the end of the game when its time is up.
  void OnSecond();
  // A press starts a game when idle, else fires.
  void OnMouseDown(int button, int x, int y);
  // The pointer's place chooses the steering zone.
  void OnMouseMove(int x, int y);
  // P or Pause: pauses a running game, or resumes a paused one. While paused, the clock, the
  // view, the enemies, the bolt and the music stand still and the pointer is free; a click
  // resumes too (without firing), and Escape still ends the game.
  void TogglePause();
  // The window lost the keyboard focus or was minimised: a running game pauses.
  void OnFocusLost();
  // Music and shot sound off or on, at once and for the rest of the run.
  void SetMuted(bool muted);
  // The head-up texts laid out again for the desktop as it is now (after a change of size).
  void LayOutHud();

  // ---- the world and the state, as the window and the tests see them
  scene::GameScene& Scene() { return scene_; }
  const scene::GameScene& Scene() const { return scene_; }
  // The one-second timer that calls OnSecond, for the event loop.
  platform::Timer& SecondTimer() { return secondTimer_; }

  bool Running() const { return running_; }
  bool Paused() const { return paused_; }
  bool Muted() const { return muted_; }
  bool EscapeLatched() const { return escapeLatch_; }
  std::uint32_t StartTick() const { return startTick_; }
  Steering CurrentSteering() const { return steering_; }
  std::int32_t Score() const { return score_; }
  const scene::SceneObject* PickedProxy() const { return pickedProxy_; }
  const scene::SceneObject* PickedObject() const { return pickedObject_; }
  const std::string& PlayerName() const { return playerName_; }
  const scores::HiscoreTable& Hiscores() const { return hiscores_; }
  const char* MusicMode() const { return musicModeNow_; }

 private:
  friend struct GameProbe;  // tests set up a state directly where events would take long

  // Escape during a game: it ends, and the key stays latched until it is let go.
  void EndByEscape();
  void EndOfGame();
  void Pause();
  void Resume();
  void ShowHiscores();
  void HideHiscores();

  GameServices services_;
  ScoreFile scoreFile_;
  scene::GameScene scene_;
  FrameClock frameClock_;
  platform::Timer secondTimer_;
  HudLayout hudLayout_;

  // The game's state: all zero, false or empty until start-up.
  bool running_ = false;
  bool escapeLatch_ = false;
  std::uint32_t startTick_ = 0;
  Steering steering_ = Steering::kStraight;
  std::int32_t score_ = 0;
  scene::SceneObject* pickedProxy_ = nullptr;
  scene::SceneObject* pickedObject_ = nullptr;
  std::string playerName_;
  char musicModePrev_[257] = {};
  char musicModeNow_[256] = {};
  // The high-score table, for the whole run.
  scores::HiscoreTable hiscores_;
  // Entered into the table on screen, not yet into the file: a failed save keeps them for
  // the next one.
  std::vector<scores::UnsavedScore> unsavedScores_;
  bool stopped_ = false;
  // Beyond the game's rules: the player's pause and mute.
  bool paused_ = false;
  std::uint32_t pauseTick_ = 0;  // the tick counter when the pause began
  bool muted_ = false;
};

}  // namespace zarven::game
