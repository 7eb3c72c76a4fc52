/*
 * Finds the display under a point and reads one display's bounds from SDL.
 */
#include "platform/Desktop.h"

#include <SDL.h>

namespace zarven::platform {

int DisplayUnder(int x, int y, const std::vector<Rect>& displays) {
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const Rect& r = displays[i];
    // Right and bottom edges are exclusive; a point under no display falls back to display 0.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
  }
  return 0;
}

Rect SdlDesktop::ScreenRect() {
  SDL_Rect r{0, 0, 0, 0};
  // Tries display 0 when this display fails; gives an empty Rect when both fail.
  if (SDL_GetDisplayBounds(display_, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return Rect{};
  return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace zarven::platform
