#include "platform/Desktop.h"

#include <SDL.h>

namespace zarven::platform {

Rect SdlDesktop::GetDesktopRect() {
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &r) != 0) return Rect{};
  return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace zarven::platform
