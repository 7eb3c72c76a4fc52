#pragma once
// The window the game plays in, as the event loop sees it: each window event goes to the game,
// every frame the renderer draws the game's scene into the window, and the player's keys
// pause, mute and switch between full screen and a window.
#include <functional>
#include <memory>

#include "app/ScreenMode.h"
#include "game/Game.h"
#include "platform/Application.h"
#include "render/Renderer.h"

namespace zarven::app {

class GameWindow final : public platform::WindowEvents {
 public:
  GameWindow(game::Game& game, ScreenMode& screenMode) : game_(game), screenMode_(screenMode) {}

  void MouseDown(int button, int x, int y) override { game_.OnMouseDown(button, x, y); }
  void MouseMove(int x, int y) override { game_.OnMouseMove(x, y); }
  void TimerTick() override { game_.OnSecond(); }
  void FrameTick(double seconds) override { game_.Tick(seconds); }
  void Paint(int width, int height) override;
  // Edge steering works on any layout of monitors; a paused game lets the pointer go.
  bool HoldsPointer() const override { return game_.Running() && !game_.Paused(); }
  void KeyPressed(platform::PlayerKey key) override;
  void FocusLost() override { game_.OnFocusLost(); }

  // Told when the player mutes or unmutes.
  std::function<void(bool muted)> muteChanged;

  // What the last frame drew.
  const render::RenderStats& LastFrameStats() const { return stats_; }

 private:
  game::Game& game_;
  ScreenMode& screenMode_;
  std::unique_ptr<render::Renderer> renderer_;  // made on the first paint, when GL is current
  render::RenderStats stats_;
};

}  // namespace zarven::app
