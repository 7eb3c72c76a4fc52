#pragma once
#include <cstdint>

namespace zarven::platform {

// A periodic timer driven by the event loop. Ticks never pile up: when the loop comes
// late, the timer fires once and its next tick is one interval from now.
class Timer {
 public:
  std::uint32_t Interval = 1000;  // milliseconds
  bool Enabled = true;

  // True when a tick is due at `nowMs`; then schedules the next one.
  bool Due(std::uint64_t nowMs) {
    if (!Enabled) return false;
    if (!started_) {
      started_ = true;
      next_ = nowMs + Interval;
      return false;
    }
    if (nowMs < next_) return false;
    next_ += Interval;
    if (next_ <= nowMs) next_ = nowMs + Interval;
    return true;
  }
  // Milliseconds until the next tick (0 when due); for the loop's waiting.
  std::uint64_t Remaining(std::uint64_t nowMs) const { return (!started_ || nowMs >= next_) ? 0 : next_ - nowMs; }

 private:
  bool started_ = false;
  std::uint64_t next_ = 0;
};

}  // namespace zarven::platform
