/*
 * Checks ParseMediaCommand on both the game's command strings and ones it must refuse. Each
 * ParseCase holds the text and the expected error code, plus the fields expected on success; the
 * test compares those fields only when the code is kMediaOk.
 */
#include "sound/MediaCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace zarven::sound {
namespace {

// Defaults (Open, empty strings, audio on) let refused cases give only text and error, and
// accepted cases give only the fields that are set.
struct ParseCase {
  std::string text;
  std::uint32_t error;
  sound::MediaVerb verb = sound::MediaVerb::Open;
  std::string alias = {};
  std::string file = {};
  std::string type = {};
  bool audioOn = true;
};

// gtest uses this to print a parameter in failure messages, so a failing case shows just its
// quoted text.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseMedia : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseMedia, ReadsTheCommandOrRefusesIt) {
  const ParseCase& c = GetParam();
  const sound::ParsedMediaCommand parsed = sound::ParseMediaCommand(c.text);
  ASSERT_EQ(parsed.error, c.error);
  // A refused command's fields are unspecified, so they are not compared.
  if (c.error != sound::kMediaOk) return;
  EXPECT_EQ(parsed.command.verb, c.verb);
  EXPECT_EQ(parsed.command.alias, c.alias);
  EXPECT_EQ(parsed.command.file, c.file);
  EXPECT_EQ(parsed.command.type, c.type);
  EXPECT_EQ(parsed.command.audioOn, c.audioOn);
}

// Verbs and keywords are matched without regard to case, and keywords may come in any order. The
// type is lowercased ("WaveAudio" gives "waveaudio"), while the alias and file keep their case
// ("Sfx", "x.WAV"). Tabs and repeated spaces separate words like one space.
INSTANTIATE_TEST_SUITE_P(
    GameCommands, ParseMedia,
    ::testing::Values(
        ParseCase{"open DB2.mid alias musik", sound::kMediaOk, sound::MediaVerb::Open, "musik", "DB2.mid"},
        ParseCase{"open launch.wav type waveaudio alias schuss", sound::kMediaOk, sound::MediaVerb::Open, "schuss",
                  "launch.wav", "waveaudio"},
        ParseCase{"OPEN x.WAV Alias Sfx TYPE WaveAudio", sound::kMediaOk, sound::MediaVerb::Open, "Sfx", "x.WAV",
                  "waveaudio"},
        ParseCase{"  play\tmusik  from 0 ", sound::kMediaOk, sound::MediaVerb::Play, "musik"},
        ParseCase{"status musik mode", sound::kMediaOk, sound::MediaVerb::Status, "musik"},
        ParseCase{"close schuss", sound::kMediaOk, sound::MediaVerb::Close, "schuss"},
        ParseCase{"pause musik", sound::kMediaOk, sound::MediaVerb::Pause, "musik"},
        ParseCase{"Resume MUSIK", sound::kMediaOk, sound::MediaVerb::Resume, "MUSIK"},
        ParseCase{"setaudio schuss off", sound::kMediaOk, sound::MediaVerb::SetAudio, "schuss", "", "", false},
        ParseCase{"setaudio musik ON", sound::kMediaOk, sound::MediaVerb::SetAudio, "musik"}));

// An empty or unknown verb gives kMediaUnknownCommand. A known verb with a missing, repeated or
// extra word gives kMediaBadParameter: play takes only "from 0", status only "mode", and setaudio
// only on or off.
INSTANTIATE_TEST_SUITE_P(Refused, ParseMedia,
                         ::testing::Values(ParseCase{"", sound::kMediaUnknownCommand},
                                           ParseCase{"   ", sound::kMediaUnknownCommand},
                                           ParseCase{"stop musik", sound::kMediaUnknownCommand},
                                           ParseCase{"opened a.mid alias a", sound::kMediaUnknownCommand},
                                           ParseCase{"open", sound::kMediaBadParameter},
                                           ParseCase{"open DB2.mid", sound::kMediaBadParameter},
                                           ParseCase{"open DB2.mid alias", sound::kMediaBadParameter},
                                           ParseCase{"open DB2.mid alias a alias b", sound::kMediaBadParameter},
                                           ParseCase{"open DB2.mid type alias a", sound::kMediaBadParameter},
                                           ParseCase{"open DB2.mid shareable alias a", sound::kMediaBadParameter},
                                           ParseCase{"play musik", sound::kMediaBadParameter},
                                           ParseCase{"play musik from 5", sound::kMediaBadParameter},
                                           ParseCase{"play musik from 0 wait", sound::kMediaBadParameter},
                                           ParseCase{"status musik", sound::kMediaBadParameter},
                                           ParseCase{"status musik position", sound::kMediaBadParameter},
                                           ParseCase{"close", sound::kMediaBadParameter},
                                           ParseCase{"close musik schuss", sound::kMediaBadParameter},
                                           ParseCase{"pause", sound::kMediaBadParameter},
                                           ParseCase{"resume musik now", sound::kMediaBadParameter},
                                           ParseCase{"setaudio musik", sound::kMediaBadParameter},
                                           ParseCase{"setaudio musik volume to 0", sound::kMediaBadParameter},
                                           ParseCase{"setaudio musik loud", sound::kMediaBadParameter}));

}  // namespace
}  // namespace zarven::sound
