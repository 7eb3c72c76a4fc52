/*
 * Reads the monotonic clock as 32-bit milliseconds for the game clock and as double seconds for
 * the frame clock.
 */
#include "platform/Clock.h"

#include <ctime>

namespace zarven::platform {

std::uint32_t SystemTicks::GetTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // For example, 5 s and 250,000,000 ns give 5250 ms; the sum stays 64-bit until the final
  // truncation.
  const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);  // wraps like the original counter
}

double HighResolutionSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace zarven::platform
