#include "game/Random.h"

namespace zarven::game {
namespace {

std::uint32_t state = 0;

// Every draw advances the state first; unsigned arithmetic wraps modulo 2^32.
std::uint32_t Next() {
  state = state * 134775813u + 1u;
  return state;
}

}  // namespace

std::int32_t RandomInt(std::int32_t n) {
  const std::uint64_t product = std::uint64_t{Next()} * static_cast<std::uint64_t>(static_cast<std::uint32_t>(n));
  return static_cast<std::int32_t>(product >> 32);
}

double RandomReal() { return static_cast<double>(Next()) / 4294967296.0; }

std::uint32_t RandomState() { return state; }

void ResetRandom() { state = 0; }

}  // namespace zarven::game
