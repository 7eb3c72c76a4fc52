#include "platform/Clock.h"

#include <windows.h>
// after windows.h
#include <timeapi.h>

namespace zarven::platform {

std::uint32_t SystemTicks::Milliseconds() {
  // A 32-bit count of milliseconds: it wraps to 0 after 2^32 - 1 ms (49.7 days), and the game
  // clock takes its differences modulo 2^32, so a game across the wrap still lasts its time.
  return static_cast<std::uint32_t>(::GetTickCount64());
}

double HighResolutionSeconds() {
  static const double frequency = [] {
    LARGE_INTEGER f{};
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

void SleepSeconds(double seconds) {
  // Windows wakes a sleeper on its timer's tick, 15.6 ms unless asked for finer: the frame
  // pacing sleeps for parts of a frame.
  static const bool fine = ::timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)fine;
  if (seconds > 0) ::Sleep(static_cast<DWORD>(seconds * 1000.0));
}

}  // namespace zarven::platform
