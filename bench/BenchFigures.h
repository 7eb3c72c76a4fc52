#pragma once
// What the benchmarks share to work out their figures: percentiles of a series of times, and
// the processor time the process has used.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zarven::bench {

// The value below which the share `p` (0 to 1] of `v` lies; `v` must not be empty.
inline double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(static_cast<double>(v.size()) * p)) - 1)];
}

// Processor time of the whole process, all threads (the software rasterizer's too), in ms.
inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace zarven::bench
