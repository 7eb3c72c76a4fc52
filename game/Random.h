#pragma once
// The program's one random source: a 32-bit linear congruential generator that starts from
// state 0 and is never reseeded, so every start of the program builds the same squadron.
#include <cstdint>

namespace zarven::game {

// A uniform whole number from 0 to n - 1 (n > 0).
std::int32_t RandomInt(std::int32_t n);
// A uniform real from 0 up to but excluding 1.
double RandomReal();

// The generator's state, and a way back to the state of a fresh program (for tests).
std::uint32_t RandomState();
void ResetRandom();

}  // namespace zarven::game
