/*
 * Turns raw counter readings into game time: the first reading becomes the origin, and each tick
 * reports the gap since the last.
 */
#include "game/FrameClock.h"

namespace zarven::game {

FrameClock::Tick FrameClock::At(double counterSeconds) {
  if (!started_) {
    started_ = true;
    origin_ = counterSeconds;
  }
  const double newTime = counterSeconds - origin_;
  const Tick tick{.deltaTime = newTime - current_, .newTime = newTime};
  current_ = newTime;
  return tick;
}

}  // namespace zarven::game
