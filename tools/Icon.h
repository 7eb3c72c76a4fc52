#pragma once
// The game's icon for desktop menus: the enemy jet seen from above, nose to the upper right,
// over the banded sky of the game (dark blue at the top through blue to the white horizon),
// on a square with rounded corners. The same pixels on every run.

#include <cstdint>
#include <vector>

namespace zarven::tools {

// The sizes installed in the icon theme, in pixels.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};

// RGBA pixels, rows from top to bottom; transparent outside the rounded square.
std::vector<std::uint8_t> MakeIconPixels(int size);
std::vector<std::uint8_t> MakeIconPng(int size);

}  // namespace zarven::tools
