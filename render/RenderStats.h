#pragma once

namespace zarven::render {

// Counts what a frame drew, for the benchmarks.
struct RenderStats {
  long triangles = 0;
  long drawCalls = 0;
};

}  // namespace zarven::render
