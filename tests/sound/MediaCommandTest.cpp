#include "sound/MediaCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace zarven::platform {
namespace {

struct ParseCase {
  std::string text;
  std::uint32_t error;
  MediaVerb verb = MediaVerb::Open;
  std::string alias = {};
  std::string file = {};
  std::string type = {};
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseMedia : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseMedia, ReadsTheCommandOrRefusesIt) {
  const ParseCase& c = GetParam();
  const ParsedMediaCommand parsed = ParseMediaCommand(c.text);
  ASSERT_EQ(parsed.error, c.error);
  if (c.error != kMediaOk) return;
  EXPECT_EQ(parsed.command.verb, c.verb);
  EXPECT_EQ(parsed.command.alias, c.alias);
  EXPECT_EQ(parsed.command.file, c.file);
  EXPECT_EQ(parsed.command.type, c.type);
}

INSTANTIATE_TEST_SUITE_P(GameCommands, ParseMedia,
                         ::testing::Values(ParseCase{"open DB2.mid alias musik", kMediaOk, MediaVerb::Open, "musik",
                                                     "DB2.mid"},
                                           ParseCase{"open launch.wav type waveaudio alias schuss", kMediaOk,
                                                     MediaVerb::Open, "schuss", "launch.wav", "waveaudio"},
                                           ParseCase{"OPEN x.WAV Alias Sfx TYPE WaveAudio", kMediaOk, MediaVerb::Open,
                                                     "Sfx", "x.WAV", "waveaudio"},
                                           ParseCase{"  play\tmusik  from 0 ", kMediaOk, MediaVerb::Play, "musik"},
                                           ParseCase{"status musik mode", kMediaOk, MediaVerb::Status, "musik"},
                                           ParseCase{"close schuss", kMediaOk, MediaVerb::Close, "schuss"}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ParseMedia,
    ::testing::Values(
        ParseCase{"", kMediaUnknownCommand}, ParseCase{"   ", kMediaUnknownCommand},
        ParseCase{"stop musik", kMediaUnknownCommand}, ParseCase{"opened a.mid alias a", kMediaUnknownCommand},
        ParseCase{"open", kMediaBadParameter}, ParseCase{"open DB2.mid", kMediaBadParameter},
        ParseCase{"open DB2.mid alias", kMediaBadParameter},
        ParseCase{"open DB2.mid alias a alias b", kMediaBadParameter},
        ParseCase{"open DB2.mid type alias a", kMediaBadParameter},
        ParseCase{"open DB2.mid shareable alias a", kMediaBadParameter}, ParseCase{"play musik", kMediaBadParameter},
        ParseCase{"play musik from 5", kMediaBadParameter}, ParseCase{"play musik from 0 wait", kMediaBadParameter},
        ParseCase{"status musik", kMediaBadParameter}, ParseCase{"status musik position", kMediaBadParameter},
        ParseCase{"close", kMediaBadParameter}, ParseCase{"close musik schuss", kMediaBadParameter}));

}  // namespace
}  // namespace zarven::platform
