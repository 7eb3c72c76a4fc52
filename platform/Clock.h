#pragma once
#include "platform/Services.h"

namespace zarven::platform {

// Milliseconds from the monotonic clock, truncated to 32 bits as the game clock expects.
class SystemTicks final : public TickSource {
 public:
  std::uint32_t Milliseconds() override;
};

// Seconds from the high-resolution counter, in double precision (the frame clock's source).
double HighResolutionSeconds();

// Sleeps for `seconds` (a fraction of a frame, as precisely as the system allows); a signal
// may end it early.
void SleepSeconds(double seconds);

}  // namespace zarven::platform
