// The interpreter on a real SDL audio driver: "disk" writes what is played to a file,
// which these tests read back; no sound card and no display are needed.
#include "sound/MediaCommandInterpreter.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Portable.h"
#include "tests/support/SoundFiles.h"

namespace zarven::sound {
namespace {

using testing::Bytes;

constexpr std::int16_t kShotAmplitude = 8000;

// Asks for the mode until it equals `wanted`; gives up after a generous while.
bool WaitForMode(sound::MediaControl& media, const char* alias, const std::string& wanted) {
  const std::string command = std::string("status ") + alias + " mode";
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  char mode[64] = {};
  while (std::chrono::steady_clock::now() < giveUp) {
    media.SendCommand(command.c_str(), mode, sizeof mode);
    if (wanted == mode) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::string Mode(sound::MediaControl& media, const char* alias) {
  char mode[64] = "untouched";
  media.SendCommand((std::string("status ") + alias + " mode").c_str(), mode, sizeof mode);
  return mode;
}

// Largest absolute sample of the disk driver's output, read as signed 16-bit values.
int Loudest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int loudest = 0;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    std::int16_t sample = 0;
    std::memcpy(&sample, &raw[i], 2);
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  return loudest;
}

class Interpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    output = name + ".out.raw";
    std::filesystem::remove(output);
    testing::SetEnvironment("SDL_AUDIODRIVER", "disk");
    testing::SetEnvironment("SDL_DISKAUDIOFILE", output.c_str());
    testing::WriteFile("piece.mid", testing::ShortPiece(100000, 2));  // 0.2 s
    testing::WriteFile("shot.wav", testing::SquareWave(0.3, kShotAmplitude));
    testing::WriteFile("broken.mid", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0});
    testing::WriteFile("notes.txt", Bytes{'h', 'i'});
  }
  std::string output;
};

TEST_F(Interpreter, StartsOnTheRequestedFormat) {
  sound::MediaCommandInterpreter media;
  ASSERT_TRUE(media.HasSoundOutput());
  EXPECT_TRUE(media.Warnings().empty());  // a device and the soundfont: nothing to say
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  // The disk output is read back as 16-bit stereo at 44100 Hz (here and by the game's
  // end-to-end checks).
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(format, AUDIO_S16LSB);
  EXPECT_EQ(channels, 2);
}

struct ErrorCase {
  const char* command;
  std::uint32_t error;
};

TEST_F(Interpreter, RefusesWhatItCannotDoAndLeavesAnEmptyAnswer) {
  sound::MediaCommandInterpreter media;
  ASSERT_EQ(media.SendCommand("open shot.wav type waveaudio alias schuss", nullptr, 0), sound::kMediaOk);
  const ErrorCase cases[] = {
      {"jump schuss", sound::kMediaUnknownCommand},
      {"play schuss", sound::kMediaBadParameter},
      {"play nobody from 0", sound::kMediaUnknownAlias},
      {"status nobody mode", sound::kMediaUnknownAlias},
      {"close nobody", sound::kMediaUnknownAlias},
      {"open SHOT.wav type waveaudio alias SCHUSS", sound::kMediaAliasInUse},
      {"open missing.mid alias m", sound::kMediaCannotOpenFile},
      {"open missing.wav type waveaudio alias m", sound::kMediaCannotOpenFile},
      {"open broken.mid alias m", sound::kMediaCannotOpenFile},
      {"open notes.txt type waveaudio alias m", sound::kMediaCannotOpenFile},
      {"open notes.txt alias m", sound::kMediaUnknownDeviceType},
      {"open shot.wav type cdaudio alias m", sound::kMediaUnknownDeviceType},
      {"status m mode", sound::kMediaUnknownAlias},  // none of the failed opens left a device
  };
  for (const ErrorCase& c : cases) {
    char answer[16] = "untouched";
    EXPECT_EQ(media.SendCommand(c.command, answer, sizeof answer), c.error) << c.command;
    EXPECT_STREQ(answer, "") << c.command;
  }
  EXPECT_EQ(media.SendCommand(nullptr, nullptr, 0), sound::kMediaUnknownCommand);
  EXPECT_EQ(Mode(media, "schuss"), "stopped") << "still open after the refusals";
  ASSERT_EQ(media.SendCommand("close schuss", nullptr, 0), sound::kMediaOk);
  EXPECT_EQ(media.SendCommand("close schuss", nullptr, 0), sound::kMediaUnknownAlias);
}

TEST_F(Interpreter, AnswerIsCutToTheCapacity) {
  sound::MediaCommandInterpreter media;
  ASSERT_EQ(media.SendCommand("open shot.wav type waveaudio alias s", nullptr, 0), sound::kMediaOk);
  char answer[8] = "xxxxxxx";
  EXPECT_EQ(media.SendCommand("status s mode", answer, 4), sound::kMediaOk);
  EXPECT_STREQ(answer, "sto");
  EXPECT_EQ(answer[4], 'x');
  EXPECT_EQ(media.SendCommand("status s mode", answer, 1), sound::kMediaOk);
  EXPECT_STREQ(answer, "");
  EXPECT_EQ(media.SendCommand("status s mode", nullptr, 0), sound::kMediaOk);
}

TEST_F(Interpreter, MusicStopsAfterItsOwnLengthAndPlaysAgainFromTheStart) {
  {
    sound::MediaCommandInterpreter media;
    ASSERT_EQ(media.SendCommand("open piece.mid alias musik", nullptr, 0), sound::kMediaOk);
    EXPECT_EQ(Mode(media, "musik"), "stopped");
    ASSERT_EQ(media.SendCommand("play musik from 0", nullptr, 0), sound::kMediaOk);
    EXPECT_EQ(Mode(media, "musik"), "playing");
    ASSERT_TRUE(WaitForMode(media, "musik", "stopped"));
    ASSERT_EQ(media.SendCommand("play musik from 0", nullptr, 0), sound::kMediaOk);
    EXPECT_EQ(Mode(media, "musik"), "playing");
    ASSERT_TRUE(WaitForMode(media, "musik", "stopped"));
    EXPECT_EQ(media.SendCommand("close musik", nullptr, 0), sound::kMediaOk);
  }
  EXPECT_GT(Loudest(output), 300) << "the piece is heard in " << output;
}

// A piece that ends before anybody asks still answers "playing" once: the music watch,
// which restarts it when its mode changes, sees the change however long its frame took.
TEST_F(Interpreter, APieceOverBeforeItsModeIsAskedPlaysOnceAnswered) {
  sound::MediaCommandInterpreter media;
  ASSERT_EQ(media.SendCommand("open piece.mid alias musik", nullptr, 0), sound::kMediaOk);
  // The disk driver's output grows by what has been mixed: wait for more than the piece
  // (0.2 s) after its start, 0.3 s of 16-bit stereo at 44100 Hz.
  std::error_code error;
  const std::uintmax_t before = std::filesystem::file_size(output, error);
  ASSERT_EQ(media.SendCommand("play musik from 0", nullptr, 0), sound::kMediaOk);
  const std::uintmax_t wanted = (error ? 0 : before) + 44100 * 4 * 3 / 10;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::filesystem::file_size(output, error) < wanted || error) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no output in " << output;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(Mode(media, "musik"), "playing");
  EXPECT_EQ(Mode(media, "musik"), "stopped");
}

TEST_F(Interpreter, ShotIsHeardAndReplayingCutsTheOneBefore) {
  {
    sound::MediaCommandInterpreter media;
    ASSERT_EQ(media.SendCommand("open shot.wav type waveaudio alias schuss", nullptr, 0), sound::kMediaOk);
    for (int shot = 0; shot < 3; ++shot)
      ASSERT_EQ(media.SendCommand("play schuss from 0", nullptr, 0), sound::kMediaOk);
    EXPECT_EQ(Mode(media, "schuss"), "playing");
    ASSERT_TRUE(WaitForMode(media, "schuss", "stopped"));
  }
  // Overlapping shots would add up beyond one shot's amplitude.
  EXPECT_EQ(Loudest(output), kShotAmplitude) << output;
}

TEST_F(Interpreter, MusicAndShotPlayTogether) {
  sound::MediaCommandInterpreter media;
  ASSERT_EQ(media.SendCommand("open piece.mid alias musik", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("open shot.wav type waveaudio alias schuss", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("play musik from 0", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("play schuss from 0", nullptr, 0), sound::kMediaOk);
  EXPECT_EQ(Mode(media, "musik"), "playing");
  EXPECT_EQ(Mode(media, "schuss"), "playing");
  // Closing ends playback at once.
  ASSERT_EQ(media.SendCommand("close musik", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("close schuss", nullptr, 0), sound::kMediaOk);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// Bytes of the disk driver's output so far.
std::uintmax_t OutputSize(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// Waits until the driver has written `seconds` more of 16-bit stereo at 44100 Hz.
bool WaitForOutput(const std::string& path, double seconds) {
  const std::uintmax_t wanted = OutputSize(path) + static_cast<std::uintmax_t>(seconds * 44100) * 4;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (OutputSize(path) < wanted) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A held piece answers "paused", is silent, and the time it was held is not its own: after
// "resume" it plays the rest of its length.
TEST_F(Interpreter, PausedMusicIsSilentAndGoesOnWhereItWas) {
  testing::WriteFile("longer.mid", testing::ShortPiece(100000, 4));  // 0.4 s
  sound::MediaCommandInterpreter media;
  ASSERT_EQ(media.SendCommand("open longer.mid alias musik", nullptr, 0), sound::kMediaOk);
  EXPECT_EQ(media.SendCommand("pause musik", nullptr, 0), sound::kMediaOk) << "nothing to hold yet";
  EXPECT_EQ(Mode(media, "musik"), "stopped");
  ASSERT_EQ(media.SendCommand("play musik from 0", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("pause musik", nullptr, 0), sound::kMediaOk);
  EXPECT_EQ(Mode(media, "musik"), "paused");
  ASSERT_TRUE(WaitForOutput(output, 0.1));  // what was mixed before the pause is written by now
  const std::uintmax_t heldFrom = OutputSize(output);
  ASSERT_TRUE(WaitForOutput(output, 0.6));  // longer than the whole piece
  EXPECT_EQ(Mode(media, "musik"), "paused");
  std::ifstream in(output, std::ios::binary);
  std::vector<char> held(44100 * 4 / 2);  // 0.5 s
  in.seekg(static_cast<std::streamoff>(heldFrom));
  ASSERT_TRUE(in.read(held.data(), static_cast<std::streamsize>(held.size())));
  EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](char b) { return b == 0; })) << "silent while held";
  ASSERT_EQ(media.SendCommand("resume musik", nullptr, 0), sound::kMediaOk);
  EXPECT_EQ(Mode(media, "musik"), "playing");
  ASSERT_TRUE(WaitForMode(media, "musik", "stopped"));
}

TEST_F(Interpreter, OutputOffSilencesEachDeviceUntilItIsOnAgain) {
  {
    sound::MediaCommandInterpreter media;
    ASSERT_EQ(media.SendCommand("open piece.mid alias musik", nullptr, 0), sound::kMediaOk);
    ASSERT_EQ(media.SendCommand("open shot.wav type waveaudio alias schuss", nullptr, 0), sound::kMediaOk);
    ASSERT_EQ(media.SendCommand("setaudio musik off", nullptr, 0), sound::kMediaOk);
    ASSERT_EQ(media.SendCommand("setaudio schuss off", nullptr, 0), sound::kMediaOk);
    ASSERT_EQ(media.SendCommand("play musik from 0", nullptr, 0), sound::kMediaOk);
    ASSERT_EQ(media.SendCommand("play schuss from 0", nullptr, 0), sound::kMediaOk);
    EXPECT_EQ(Mode(media, "musik"), "playing") << "a silenced device still plays";
    ASSERT_TRUE(WaitForMode(media, "musik", "stopped"));
    ASSERT_TRUE(WaitForMode(media, "schuss", "stopped"));
    ASSERT_TRUE(WaitForOutput(output, 0.1));
  }
  EXPECT_EQ(Loudest(output), 0) << output;

  sound::MediaCommandInterpreter media;
  ASSERT_EQ(media.SendCommand("open shot.wav type waveaudio alias schuss", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("setaudio schuss off", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("setaudio schuss on", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("play schuss from 0", nullptr, 0), sound::kMediaOk);
  ASSERT_TRUE(WaitForMode(media, "schuss", "stopped"));
  ASSERT_TRUE(WaitForOutput(output, 0.1));
  EXPECT_EQ(Loudest(output), kShotAmplitude) << output;
}

TEST_F(Interpreter, FallsBackToSilenceWithoutASoundDevice) {
  testing::SetEnvironment("SDL_AUDIODRIVER", "no-such-driver");
  sound::MediaCommandInterpreter media;
  ASSERT_TRUE(media.HasSoundOutput());
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  ASSERT_EQ(media.SendCommand("open shot.wav type waveaudio alias schuss", nullptr, 0), sound::kMediaOk);
  ASSERT_EQ(media.SendCommand("play schuss from 0", nullptr, 0), sound::kMediaOk);
  EXPECT_EQ(Mode(media, "schuss"), "playing");
  ASSERT_EQ(media.Warnings().size(), 1u);
  EXPECT_NE(media.Warnings()[0].find("no sound device"), std::string::npos) << media.Warnings()[0];
}

// Soundfonts as the mixer reads $SDL_SOUNDFONTS (':' or ';' between paths): each that cannot
// be used is named in one line that says what plays instead, and the mixer gets only those
// that can.
// Whether each soundfont can be used is tested with the check itself (tests/formats).
TEST(SoundFonts, OnlyUsableOnesReachTheMixerAndEveryOtherIsNamedWithWhatPlaysInstead) {
  const std::string& timgm = testing::kTimGmSoundFont;
  const testing::ScratchFolder folder;
  const auto [good, cut, garbled, text] = testing::WriteSampleSoundFonts(folder);
  const std::vector<std::string> defaults{"/no/default.sf2", timgm};

  struct Case {
    std::string environment;
    std::string paths;
    std::vector<std::string> named;  // soundfonts named in warnings, in order
    std::string instead;
  } cases[] = {
      {"", timgm, {}, ""},
      {good, good, {}, ""},
      {"/no/such.sf2", timgm, {"/no/such.sf2"}, "plays with " + timgm + " instead"},
      {"/no/such.sf2:" + good, good, {"/no/such.sf2"}, "plays with " + good + " instead"},
      {good + ";" + good + ":", good + ";" + good, {}, ""},
      {cut + ";" + garbled + ":" + text, timgm, {cut, garbled, text}, "plays with " + timgm + " instead"},
      {":;", timgm, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    const sound::SoundFontChoice choice = sound::ChooseSoundFonts(c.environment.c_str(), defaults);
    EXPECT_EQ(choice.paths, c.paths);
    ASSERT_EQ(choice.warnings.size(), c.named.size());
    for (std::size_t i = 0; i < c.named.size(); ++i) {
      EXPECT_NE(choice.warnings[i].find("the soundfont " + c.named[i] + " (named in SDL_SOUNDFONTS) cannot be used ("),
                std::string::npos)
          << choice.warnings[i];
      EXPECT_NE(choice.warnings[i].find(c.instead), std::string::npos) << choice.warnings[i];
    }
  }
  EXPECT_NE(sound::ChooseSoundFonts(cut.c_str(), defaults).warnings[0].find("(it is cut short)"), std::string::npos);
  EXPECT_NE(sound::ChooseSoundFonts(text.c_str(), defaults).warnings[0].find("(it is not a SoundFont 2 file)"),
            std::string::npos);
  EXPECT_NE(sound::ChooseSoundFonts("/no/such.sf2", defaults).warnings[0].find(std::strerror(ENOENT)),
            std::string::npos);

  // Nothing usable anywhere: silence, said once for each soundfont named, or once in all.
  const sound::SoundFontChoice none = sound::ChooseSoundFonts(garbled.c_str(), {"/no/default.sf2", text});
  EXPECT_EQ(none.paths, "");
  ASSERT_EQ(none.warnings.size(), 2u);
  EXPECT_NE(none.warnings[1].find("the soundfont " + text + " cannot be used"), std::string::npos);
  for (const std::string& line : none.warnings) EXPECT_NE(line.find("; the music is silent"), std::string::npos);
  const sound::SoundFontChoice nothing = sound::ChooseSoundFonts(nullptr, {"/no/default.sf2"});
  ASSERT_EQ(nothing.warnings.size(), 1u);
  EXPECT_NE(nothing.warnings[0].find("no General MIDI soundfont"), std::string::npos);
}

}  // namespace
}  // namespace zarven::sound
