#pragma once
// The head-up texts are laid out for a 1024 x 786 design screen; at start-up each is rescaled
// once to the desktop's actual size.
#include "platform/Services.h"
#include "scene/SceneObjects.h"

namespace zarven::game {

inline constexpr int kHudDesignWidth = 1024;
inline constexpr int kHudDesignHeight = 786;

// Scales x of Position and Scale by the desktop's width over 1024, y by its height over 786.
// The desktop rectangle is read on every call; z is left alone.
void ScaleHudToScreen(scene::HudText& text, platform::DesktopSource& desktop);

}  // namespace zarven::game
