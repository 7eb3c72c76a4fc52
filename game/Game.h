#pragma once
// The main window TForm1: owns the scene and its components (from the description), the game
// state, and every event handler of the game.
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

namespace zarven::scene {
class Renderer;
}

namespace zarven::app {

// The platform services the window's handlers call.
struct FormServices {
  platform::TickSource& ticks;
  platform::KeySource& keys;
  platform::DesktopSource& desktop;
  platform::ErrorSink& errors;
  platform::MediaControl& media;
  // Closes the main window (ends the program once start-up has finished).
  std::function<void()> closeMainWindow;
  // The modal name dialog; returns the name as typed (Windows-1252).
  std::function<std::string()> askPlayerName;
};

class TForm1 : public scene::TForm1Components, public platform::WindowEvents {
 public:
  explicit TForm1(FormServices services);
  ~TForm1() override;  // runs FormDestroy

  // ---- game state (all zero, false or empty when the window is created)
  bool Running = false;
  bool EscLatch = false;
  std::uint32_t StartTick = 0;
  game::Steering TurnMode = game::Steering::kStraight;
  std::int32_t Score = 0;
  scene::TGLBaseSceneObject* PickedProxy = nullptr;
  scene::TGLBaseSceneObject* PickedObject = nullptr;
  std::string PlayerName;
  char MusicModePrev[257] = {};
  char MusicModeNow[256] = {};

  // The high-score table, for the whole run.
  scores::THiscoreTable Hiscores;
  // Its file, set before FormCreate: "hiscore.lst" in the working folder unless the player's
  // own folder is elsewhere. SaveScores is false when start-up found that scores cannot be
  // saved at all (and said so once).
  std::string HiscoreFileName = scores::kHiscoreFileName;
  bool SaveScores = true;
  // Entered into the table on screen, not yet into the file: a failed save keeps them for
  // the next one.
  std::vector<scores::UnsavedScore> UnsavedScores;

  // ---- handlers
  void FormCreate();
  void FormDestroy();
  void GLCadencer1Progress(double deltaTime, double newTime);
  void Timer1Timer();
  void GLSceneViewer1MouseDown(int button, int x, int y);
  void GLSceneViewer1MouseMove(int x, int y);

  // ---- the platform's events
  void MouseDown(int button, int x, int y) override { GLSceneViewer1MouseDown(button, x, y); }
  void MouseMove(int x, int y) override { GLSceneViewer1MouseMove(x, y); }
  void TimerTick() override { Timer1Timer(); }
  void FrameTick(double seconds) override { GLCadencer1.Tick(seconds); }
  void Paint(int width, int height) override;
  bool HoldsPointer() const override { return Running; }  // edge steering works on any monitor layout

  // What the last frame drew.
  const scene::RenderStats& LastFrameStats() const { return stats_; }

 private:
  void EndOfGame();

  FormServices services_;
  std::unique_ptr<scene::Renderer> renderer_;  // made on the first paint, when GL is current
  scene::RenderStats stats_;
  bool destroyed_ = false;
};

}  // namespace zarven::app
