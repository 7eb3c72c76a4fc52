/*
 * Rescales head-up texts from the 1024 x 786 design screen to the desktop; HudLayout restores each
 * text's design values before scaling.
 */
#include "game/HudScaling.h"

namespace zarven::game {
namespace {

// Products and quotients in double precision; only the result is stored in single.
float Rescale(int screen, float value, int design) {
  return static_cast<float>(static_cast<double>(screen) * static_cast<double>(value) / static_cast<double>(design));
}

}  // namespace

void ScaleHudToScreen(scene::HudText& text, platform::DesktopSource& desktop) {
  const platform::Rect r = desktop.ScreenRect();
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // On a 1920-wide desktop a design x of 512 becomes 1920 * 512 / 1024 = 960.
  text.Scale.x = Rescale(width, text.Scale.x, kHudDesignWidth);
  text.Scale.y = Rescale(height, text.Scale.y, kHudDesignHeight);
  text.Position.x = Rescale(width, text.Position.x, kHudDesignWidth);
  text.Position.y = Rescale(height, text.Position.y, kHudDesignHeight);
}

void HudLayout::LayOut(platform::DesktopSource& desktop) const {
  for (const Design& d : designs_) {
    // Starting from the kept design values keeps repeated layouts from compounding the scale.
    d.text->Position = d.position;
    d.text->Scale = d.scale;
    ScaleHudToScreen(*d.text, desktop);
  }
}

}  // namespace zarven::game
