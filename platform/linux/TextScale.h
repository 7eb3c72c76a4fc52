#pragma once
// How the X display's text scale is read (DesktopTextScale on this system).

namespace zarven::platform {

// The text scale that X resources (the text of the RESOURCE_MANAGER property)
// ask for: Xft.dpi over 96, as desktops set it for high-density screens. 1 when
// Xft.dpi is missing or not a sensible number.
double TextScaleFromResources(const char* resources);

}  // namespace zarven::platform
