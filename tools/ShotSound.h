#pragma once
// "launch.wav": the shot sound, RIFF WAVE, 16-bit PCM mono at 22050 Hz, 0.5 seconds.
// A zap: a bright crack, then a buzzing tone that sweeps down from about 1.8 kHz and dies
// away; the loudest sample stays at 80 % of full scale.

#include <cstdint>
#include <vector>

namespace zarven::tools {

inline constexpr int kShotRate = 22050;
inline constexpr int kShotSamples = kShotRate / 2;

std::vector<std::int16_t> MakeShotSamples();
std::vector<std::uint8_t> MakeShotWav();

}  // namespace zarven::tools
