#include "platform/Clock.h"

#include <ctime>

namespace zarven::platform {

std::uint32_t SystemTicks::Milliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms =
      static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  // A 32-bit count of milliseconds: it wraps to 0 after 2^32 - 1 ms (49.7 days), and the game
  // clock takes its differences modulo 2^32, so a game across the wrap still lasts its time.
  return static_cast<std::uint32_t>(ms);
}

double HighResolutionSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SleepSeconds(double seconds) {
  timespec ts{static_cast<time_t>(seconds),
              static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
  nanosleep(&ts, nullptr);
}

}  // namespace zarven::platform
