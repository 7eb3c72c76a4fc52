#include "app/GameWindow.h"

namespace zarven::app {

void GameWindow::Paint(int width, int height) {
  if (!renderer_) renderer_ = std::make_unique<render::Renderer>();
  scene::GameScene& scene = game_.Scene();
  scene.view.Width = width;
  scene.view.Height = height;
  stats_ = renderer_->Render(scene.graph, scene.view, width, height);
}

}  // namespace zarven::app
