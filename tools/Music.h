#pragma once
// "DB2.mid": the background music, a standard MIDI file (format 1) on General MIDI sounds.
// A driving tune in A minor at 150 beats a minute, 44 bars (70.4 seconds): intro, theme,
// theme again with a new answer, a middle part, a break, the theme once more and a short
// ending on a held A minor chord, after which the loop's restart with the intro sounds
// intended. Square-wave lead, synth bass, warm pad, saw arpeggio and drums on channel 10.

#include <cstdint>
#include <vector>

namespace zarven::tools {

inline constexpr int kMusicTicksPerQuarter = 480;
inline constexpr int kMusicBars = 44;
inline constexpr int kMusicMicrosPerQuarter = 400000;  // 150 beats a minute

std::vector<std::uint8_t> MakeMusicMidi();

}  // namespace zarven::tools
