#pragma once
// The window the game plays in, as the event loop sees it: each window event goes to the game,
// and every frame the renderer draws the game's scene into the window.
#include <memory>

#include "game/Game.h"
#include "platform/Application.h"
#include "render/Renderer.h"

namespace zarven::app {

class GameWindow final : public platform::WindowEvents {
 public:
  explicit GameWindow(game::Game& game) : game_(game) {}

  void MouseDown(int button, int x, int y) override { game_.OnMouseDown(button, x, y); }
  void MouseMove(int x, int y) override { game_.OnMouseMove(x, y); }
  void TimerTick() override { game_.OnSecond(); }
  void FrameTick(double seconds) override { game_.Tick(seconds); }
  void Paint(int width, int height) override;
  // Edge steering works on any layout of monitors.
  bool HoldsPointer() const override { return game_.Running(); }

  // What the last frame drew.
  const render::RenderStats& LastFrameStats() const { return stats_; }

 private:
  game::Game& game_;
  std::unique_ptr<render::Renderer> renderer_;  // made on the first paint, when GL is current
  render::RenderStats stats_;
};

}  // namespace zarven::app
