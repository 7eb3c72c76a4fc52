#pragma once
// The head-up texts are laid out for a 1024 x 786 design screen; at start-up each is rescaled
// to the desktop's actual size, and again from its design place whenever the view changes
// between full screen and a window.
#include <vector>

#include "platform/Services.h"
#include "scene/SceneObjects.h"

namespace zarven::game {

inline constexpr int kHudDesignWidth = 1024;
inline constexpr int kHudDesignHeight = 786;

// Scales x of Position and Scale by the desktop's width over 1024, y by its height over 786.
// The desktop rectangle is read on every call; z is left alone.
void ScaleHudToScreen(scene::HudText& text, platform::DesktopSource& desktop);

// Head-up texts with their places and sizes on the design screen, taken when they are kept.
class HudLayout {
 public:
  void Keep(scene::HudText& text) { designs_.push_back({&text, text.Position, text.Scale}); }
  // Every kept text at its design place and size, scaled to the desktop as it is now.
  void LayOut(platform::DesktopSource& desktop) const;

 private:
  struct Design {
    scene::HudText* text;
    glm::vec4 position, scale;
  };
  std::vector<Design> designs_;
};

}  // namespace zarven::game
