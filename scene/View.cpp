#include "scene/View.h"

namespace zarven::scene {

MaterialEntry* MaterialLibrary::ByName(const std::string& name) {
  for (auto& m : Materials)
    if (m.Name == name) return &m;
  return nullptr;
}

void FrameClock::Tick(double counterSeconds) {
  if (!Enabled) return;
  if (!started_) {
    started_ = true;
    origin_ = counterSeconds;
  }
  const double newTime = (counterSeconds - origin_) * TimeMultiplier;
  const double deltaTime = newTime - current_;
  current_ = newTime;
  if (onEffects) onEffects(deltaTime, newTime);
  if (onFrame) onFrame(deltaTime, newTime);
}

}  // namespace zarven::scene
