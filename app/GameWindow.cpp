/*
 * Draws the game's scene at each paint and turns the player's keys into pause, mute and
 * screen-mode changes.
 */
#include "app/GameWindow.h"

namespace zarven::app {

void GameWindow::Paint(int width, int height) {
  // The renderer is made lazily, on the first paint.
  if (!renderer_) renderer_ = std::make_unique<render::Renderer>();
  scene::GameScene& scene = game_.Scene();
  // The view takes the current window size before each render.
  scene.view.Width = width;
  scene.view.Height = height;
  stats_ = renderer_->Render(scene.graph, scene.view, width, height);
}

void GameWindow::KeyPressed(platform::PlayerKey key) {
  switch (key) {
    case platform::PlayerKey::kPause: game_.TogglePause(); break;
    case platform::PlayerKey::kMute:
      game_.SetMuted(!game_.Muted());
      // Reports the state read back after SetMuted, not the requested one.
      if (muteChanged) muteChanged(game_.Muted());
      break;
    case platform::PlayerKey::kFullScreen:
      screenMode_.Toggle();
      game_.LayOutHud();  // for the size the view takes now
      break;
  }
}

}  // namespace zarven::app
