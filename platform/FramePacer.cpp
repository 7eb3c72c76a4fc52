#include "platform/FramePacer.h"

#include "platform/Clock.h"

namespace zarven::platform {

void FramePacer::EndFrame() {
  double now = HighResolutionSeconds();
  if (previous_ > 0.0) {
    const double wake = previous_ + period_;
    if (now < wake) {
      SleepSeconds(wake - now);
      now = HighResolutionSeconds();
    }
    // A late frame starts a new schedule instead of racing to catch up.
    previous_ = (now - wake > period_) ? now : wake;
  } else {
    previous_ = now;
  }
}

}  // namespace zarven::platform
