#include "tools/ShotSound.h"

#include "formats/ByteOrder.h"
#include "tools/Noise.h"

#include <algorithm>

// Made only with + - * / on doubles (sine by a polynomial, sweeps and decays by repeated
// multiplication), so the samples are the same on every machine.

namespace zarven::tools {

namespace {

// Sine of a phase given in turns, good to about 0.1 %: plenty for a sound effect.
double SineTurns(double phase) {
  double x = phase - static_cast<double>(static_cast<long long>(phase));  // 0 .. 1
  x = x * 2.0 - 1.0;                                                      // -1 .. 1 (half turn shifted)
  double y = 4.0 * x * (1.0 - (x < 0 ? -x : x));
  y = 0.225 * (y * (y < 0 ? -y : y) - y) + y;
  return -y;  // the shift by half a turn flips the sign
}

// Soft clipping: turns the sine into a buzzy, square-like wave without harsh edges.
double Saturate(double x) { return x * (27.0 + x * x) / (27.0 + 9.0 * x * x); }

}  // namespace

std::vector<std::int16_t> MakeShotSamples() {
  constexpr double rate = kShotRate;
  std::vector<double> wave(kShotSamples);
  double freq = 1800.0, phase = 0.0, phase2 = 0.0, wobble = 0.0;
  double envelope = 0.0, crack = 1.0, lowpass = 0.0, previousNoise = 0.0;
  for (int i = 0; i < kShotSamples; ++i) {
    // Downward sweep: 1800 Hz falling by a factor of about 0.0895 each 0.45 s.
    freq *= 0.99976;
    wobble += 38.0 / rate;
    const double vibrato = 1.0 + 0.06 * SineTurns(wobble);
    phase += freq * vibrato / rate;
    phase2 += freq * 1.5 * vibrato / rate;
    const double tone = Saturate(2.2 * SineTurns(phase)) * 0.7 + SineTurns(phase2) * 0.3;

    // Noise crack at the start: white noise, high-passed, gone within ~20 ms.
    const double noise = Unit(Hash(static_cast<std::uint32_t>(i), 77, 4242)) * 2.0 - 1.0;
    const double bright = noise - previousNoise;
    previousNoise = noise;
    lowpass += (bright - lowpass) * 0.5;
    crack *= 0.9955;

    // Envelope: 2 ms attack, then an exponential decay (time constant about 0.16 s).
    if (i < 44)
      envelope = i / 44.0;
    else
      envelope *= 0.99972;
    double fade = 1.0;
    const int tail = kShotSamples - 660;  // the last 30 ms fade to silence: no click
    if (i > tail) fade = static_cast<double>(kShotSamples - i) / 660.0;
    wave[static_cast<std::size_t>(i)] = (tone * envelope + lowpass * crack * 0.8) * fade;
  }
  double peak = 0.0;
  for (double v : wave) peak = std::max(peak, v < 0 ? -v : v);
  std::vector<std::int16_t> samples(wave.size());
  const double gain = 0.8 * 32767.0 / peak;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double s = wave[i] * gain;
    samples[i] = static_cast<std::int16_t>(s < 0 ? s - 0.5 : s + 0.5);
  }
  return samples;
}

std::vector<std::uint8_t> MakeShotWav() {
  const std::vector<std::int16_t> samples = MakeShotSamples();
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
  formats::AppendLE32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  formats::AppendLE32(out, 16);
  formats::AppendLE16(out, 1);  // PCM
  formats::AppendLE16(out, 1);  // mono
  formats::AppendLE32(out, kShotRate);
  formats::AppendLE32(out, kShotRate * 2);  // bytes a second
  formats::AppendLE16(out, 2);              // bytes a sample frame
  formats::AppendLE16(out, 16);             // bits a sample
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  formats::AppendLE32(out, dataBytes);
  for (std::int16_t s : samples) formats::AppendLE16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace zarven::tools
