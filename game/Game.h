#pragma once
// The game: its scene, its state, and what it does on each event of the window it plays in
// (start-up, a frame, the one-second timer, the mouse, shutdown).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Flight.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "scene/FrameView.h"
#include "scene/GameScene.h"
#include "scores/HiscoreFile.h"
#include "scores/HiscoreTable.h"
#include "sound/MediaControl.h"

namespace zarven::render {
class Renderer;
}

namespace zarven::game {

// The platform services the game calls.
struct GameServices {
  platform::TickSource& ticks;
  platform::KeySource& keys;
  platform::DesktopSource& desktop;
  platform::ErrorSink& errors;
  sound::MediaControl& media;
  // Closes the main window (ends the program once start-up has finished).
  std::function<void()> closeMainWindow;
  // The modal name dialog; returns the name as typed (Windows-1252).
  std::function<std::string()> askPlayerName;
};

class Game : public scene::GameScene, public platform::WindowEvents {
 public:
  explicit Game(GameServices services);
  ~Game() override;  // runs Stop

  // ---- game state (all zero, false or empty when the window is created)
  bool running = false;
  bool escapeLatch = false;
  std::uint32_t startTick = 0;
  game::Steering steering = game::Steering::kStraight;
  std::int32_t score = 0;
  scene::SceneObject* pickedProxy = nullptr;
  scene::SceneObject* pickedObject = nullptr;
  std::string playerName;
  char musicModePrev[257] = {};
  char musicModeNow[256] = {};

  // The high-score table, for the whole run.
  scores::HiscoreTable hiscores;
  // Its file, set before Start: "hiscore.lst" in the working folder unless the player's
  // own folder is elsewhere. saveScores is false when start-up found that scores cannot be
  // saved at all (and said so once).
  std::string hiscoreFile = scores::kHiscoreFileName;
  bool saveScores = true;
  // Entered into the table on screen, not yet into the file: a failed save keeps them for
  // the next one.
  std::vector<scores::UnsavedScore> unsavedScores;

  // ---- what the game does on each event
  void Start();
  void Stop();
  void OnFrame(double deltaTime, double newTime);
  void OnSecond();
  void OnMouseDown(int button, int x, int y);
  void OnMouseMove(int x, int y);

  // ---- the platform's events
  void MouseDown(int button, int x, int y) override { OnMouseDown(button, x, y); }
  void MouseMove(int x, int y) override { OnMouseMove(x, y); }
  void TimerTick() override { OnSecond(); }
  void FrameTick(double seconds) override { frameClock.Tick(seconds); }
  void Paint(int width, int height) override;
  bool HoldsPointer() const override { return running; }  // edge steering works on any monitor layout

  // What the last frame drew.
  const scene::RenderStats& LastFrameStats() const { return stats_; }

 private:
  void EndOfGame();

  GameServices services_;
  std::unique_ptr<render::Renderer> renderer_;  // made on the first paint, when GL is current
  scene::RenderStats stats_;
  bool destroyed_ = false;
};

}  // namespace zarven::game
