/*
 * Checks that MidiLengthSeconds reports a standard MIDI file's playing length in seconds, or
 * refuses a malformed one by returning no value. Each case is one LengthCase built from the shared
 * sound-file helpers. Both instantiations below feed the single parameterised test, so adding a
 * case is adding a Values entry.
 */
#include "formats/MidiLength.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/SoundFiles.h"

namespace zarven::testing {
namespace {

using formats::MidiLengthSeconds;

// One file and its expected length; the name is only what the runner prints for the case.
struct LengthCase {
  std::string name;
  Bytes file;
  std::optional<double> seconds;  // empty: must be refused as malformed
};

// Lets GoogleTest print a case by its name instead of dumping the file's bytes when it reports a
// failure.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class MidiLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(MidiLength, ReadsTheFilesOwnLength) {
  const LengthCase& c = GetParam();
  const std::optional<double> seconds = MidiLengthSeconds(c.file);
  // A refusal and an accepted file must agree first. Only then is the value compared, so a
  // malformed file can never pass by chance.
  ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
  if (c.seconds) {
    // The tolerance only absorbs floating-point rounding: every expected length is an exact sum of
    // tempo-times-ticks pieces.
    EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
  }
}

// A note-on for key 60 on channel 0 at delta 0. Its status byte also starts the running status
// that later bare data bytes rely on.
const Bytes kNote = Event(0, {0x90, 60, 100});

// Worked lengths at the default tempo, half a second a quarter: 960 ticks at 480 a quarter is 2
// quarters, so 1.0 s. With a tempo change after 480 ticks, 0.5 s plus 480 ticks at 1 s a quarter
// gives 1.5. With time-code division, 25 fps x 40 is 1000 ticks a second, so 500 ticks is 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, MidiLength,
    ::testing::Values(
        LengthCase{"DefaultTempoIsHalfASecondAQuarter", MidiFile(480, {EndOfTrack(960)}), 1.0},
        LengthCase{"TempoChangeMidway", MidiFile(480, {Cat({kNote, Tempo(480, 1000000), EndOfTrack(480)})}), 1.5},
        LengthCase{"TempoMapInFirstTrackGovernsTheOthers",
                   MidiFile(480, {Cat({Tempo(0, 250000), EndOfTrack(0)}),
                                  Cat({kNote, Event(1920, {0x80, 60, 0}), EndOfTrack(0)})}),
                   1.0},
        LengthCase{"LongestTrackDecides", MidiFile(96, {EndOfTrack(96), EndOfTrack(192), EndOfTrack(48)}), 1.0},
        LengthCase{"RunningStatusWithOneAndTwoDataBytes",
                   MidiFile(480, {Cat({Event(0, {0xC0, 5}), Event(0, {7}), kNote, Event(240, {62, 100}),
                                       Event(240, {60, 0}), EndOfTrack(0)})}),
                   0.5},
        LengthCase{
            "SysExAndLongTextSkipped",
            MidiFile(480, {Cat({Event(0, {0xF0, 0x03, 1, 2, 0xF7}),
                                Event(0, Cat({{0xFF, 0x01}, VarLength(200), Bytes(200, 'x')})), EndOfTrack(480)})}),
            0.5},
        LengthCase{"TimeCodeDivision", Cat({Header(0, 1, 0xE728), Chunk("MTrk", EndOfTrack(500))}),  // 25 fps x 40
                   0.5},
        LengthCase{"OtherChunksAndBytesAfterEndOfTrackIgnored",
                   Cat({Header(0, 1, 480), Chunk("XFIH", Bytes(10, 0xFF)),
                        Chunk("MTrk", Cat({EndOfTrack(480), Bytes{0x00, 0x90}}))}),
                   0.5}));

// Each of these is a file the reader must refuse: missing or short structure, impossible
// divisions, tracks or events running past their bounds, data without a status, an over-long
// delta, or a status byte it does not accept.
INSTANTIATE_TEST_SUITE_P(
    Malformed, MidiLength,
    ::testing::Values(
        LengthCase{"Empty", {}, std::nullopt}, LengthCase{"NotMidi", Chunk("RIFF", Bytes(20, 0)), std::nullopt},
        LengthCase{"ShortHeader", Chunk("MThd", Bytes{0, 0, 0, 1}), std::nullopt},
        LengthCase{"ZeroDivision", Cat({Header(0, 1, 0), Chunk("MTrk", EndOfTrack(0))}), std::nullopt},
        LengthCase{"UnknownFrameRate", Cat({Header(0, 1, 0xE928), Chunk("MTrk", EndOfTrack(0))}), std::nullopt},
        LengthCase{"NoTrack", Header(0, 1, 480), std::nullopt},
        LengthCase{"TrackLongerThanFile",
                   Cat({Header(0, 1, 480), Bytes{'M', 'T', 'r', 'k', 0, 0, 1, 0}, EndOfTrack(0)}), std::nullopt},
        LengthCase{"EventCutShort", MidiFile(480, {Event(0, {0x90, 60})}), std::nullopt},
        LengthCase{"DataByteWithoutStatus", MidiFile(480, {Cat({Event(0, {60, 100}), EndOfTrack(0)})}), std::nullopt},
        LengthCase{"DeltaOfFiveBytes",
                   MidiFile(480, {Cat({Bytes{0x81, 0x80, 0x80, 0x80, 0x00}, Bytes{0xFF, 0x2F, 0x00}})}), std::nullopt},
        LengthCase{"TempoOfTwoBytes", MidiFile(480, {Event(0, {0xFF, 0x51, 0x02, 1, 2})}), std::nullopt},
        LengthCase{"MetaLongerThanTrack", MidiFile(480, {Event(0, {0xFF, 0x01, 0x7F, 'a'})}), std::nullopt},
        LengthCase{"SystemCommonMessage", MidiFile(480, {Cat({Event(0, {0xF3, 1}), EndOfTrack(0)})}), std::nullopt}));

}  // namespace
}  // namespace zarven::testing
