/*
 * Game-time arithmetic, the score line's text, and the Escape test the frame loop polls.
 */
#include "game/GameClock.h"

#include <cstdio>

namespace zarven::game {

std::int32_t RemainingSeconds(std::uint32_t now, std::uint32_t startTick) {
  // Started at 0xFFFFFF00 with now at 0x00000300, the difference is 0x400, or 1024 ms, which
  // counts as 1 whole second.
  const std::uint32_t elapsedMs = now - startTick;  // modulo 2^32
  const std::uint32_t elapsedSeconds = elapsedMs / 1000u;
  return kGameSeconds - static_cast<std::int32_t>(elapsedSeconds);
}

std::string ScoreLine(std::int32_t score, std::int32_t remaining) {
  char line[64];
  std::snprintf(line, sizeof line, "SCORE: %d TIME: %d", static_cast<int>(score), static_cast<int>(remaining));
  return line;
}

bool EscapeDown(platform::KeySource& keys) { return keys.ReadEscape().Down(); }

}  // namespace zarven::game
