#include "scene/View.h"

namespace zarven::scene {

TGLLibMaterial* TGLMaterialLibrary::ByName(const std::string& name) {
  for (auto& m : Materials)
    if (m.Name == name) return &m;
  return nullptr;
}

void TGLCadencer::Tick(double counterSeconds) {
  if (!Enabled) return;
  if (!started_) {
    started_ = true;
    origin_ = counterSeconds;
  }
  const double newTime = (counterSeconds - origin_) * TimeMultiplier;
  const double deltaTime = newTime - current_;
  current_ = newTime;
  if (OnManagersProgress) OnManagersProgress(deltaTime, newTime);
  if (OnProgress) OnProgress(deltaTime, newTime);
}

}  // namespace zarven::scene
