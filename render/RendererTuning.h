#pragma once
// Shortcuts in the drawing that keep the picture: each leaves every frame of the picture guard
// test within its bounds, and may save the software rasterizer some work. The program draws
// with all of them; the picture guard and the variants benchmark also draw without any and with
// each alone, to check each one and to time it beside the drawing without. Nothing else
// changes them.
namespace zarven::render {

struct RendererTuning {
  // The terrain's fog share is worked out at its vertices and interpolated, not at every pixel.
  bool fogPerVertex = true;

  // A grey texture (the terrain's detail layer) is stored as RGBA, not as one channel that the
  // sampler spreads over red, green and blue.
  bool greyAsRgba = true;

  // Terrain tiles far enough away that trilinear filtering has averaged the detail layer take
  // the colour it has there (its smallest mip level's) instead of sampling its image.
  bool flatDistantDetail = true;

  // Everything on.
  static constexpr RendererTuning All() { return {}; }
  // Every shortcut off: the straightforward drawing they are measured against.
  static constexpr RendererTuning None() { return {false, false, false}; }
  // Only `shortcut` on.
  static constexpr RendererTuning Only(bool RendererTuning::*shortcut) {
    RendererTuning t = None();
    t.*shortcut = true;
    return t;
  }
};

// Every shortcut by name, for the tests and benchmarks that try them one at a time.
struct RendererShortcut {
  const char* name;
  bool RendererTuning::*flag;
};
inline constexpr RendererShortcut kRendererShortcuts[] = {
    {"fogPerVertex", &RendererTuning::fogPerVertex},
    {"greyAsRgba", &RendererTuning::greyAsRgba},
    {"flatDistantDetail", &RendererTuning::flatDistantDetail},
};

}  // namespace zarven::render
