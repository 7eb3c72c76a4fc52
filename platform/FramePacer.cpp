#include "platform/FramePacer.h"

#include <ctime>

#include "platform/Clock.h"

namespace zarven::platform {

void FramePacer::EndFrame() {
  double now = HighResolutionSeconds();
  if (previous_ > 0.0) {
    const double wake = previous_ + period_;
    if (now < wake) {
      const double wait = wake - now;
      timespec ts{static_cast<time_t>(wait),
                  static_cast<long>((wait - static_cast<double>(static_cast<time_t>(wait))) * 1e9)};
      nanosleep(&ts, nullptr);
      now = HighResolutionSeconds();
    }
    // A late frame starts a new schedule instead of racing to catch up.
    previous_ = (now - wake > period_) ? now : wake;
  } else {
    previous_ = now;
  }
}

}  // namespace zarven::platform
