#pragma once
// The game clock and the score-and-time line.
#include <cstdint>
#include <string>

#include "platform/Services.h"

namespace zarven::game {

constexpr std::int32_t kGameSeconds = 180;

// Whole seconds left of a game started at `startTick`, with the tick counter now at `now`.
// The elapsed time is an unsigned 32-bit difference, so the counter may wrap during a game.
// The result is 0 or negative once the game's time is up.
std::int32_t RemainingSeconds(std::uint32_t now, std::uint32_t startTick);

// "SCORE: %d TIME: %d"
std::string ScoreLine(std::int32_t score, std::int32_t remaining);

// Escape counts as down for any non-zero key state: held now, or pressed since the last query.
bool EscapeDown(platform::KeySource& keys);

}  // namespace zarven::game
