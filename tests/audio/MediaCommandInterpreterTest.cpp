// The interpreter on a real SDL audio driver: "disk" writes what is played to a file,
// which these tests read back; no sound card and no display are needed.
#include "platform/MediaCommandInterpreter.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/audio/SoundFiles.h"

namespace zarven::platform {
namespace {

using testing::Bytes;

// The square wave's peak; the shot test expects the output to reach it exactly.
constexpr std::int16_t kShotAmplitude = 8000;

// Asks for the mode until it equals `wanted`; gives up after a generous while.
bool WaitForMode(MediaControl& media, const char* alias, const std::string& wanted) {
  // Built once, since the loop below sends the same command every time.
  const std::string command = std::string("status ") + alias + " mode";
  // A steady clock, so changes to the wall clock cannot shorten or stretch the wait.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Zeroed, so the comparison before the first answer reads an empty text.
  char mode[64] = {};
  while (std::chrono::steady_clock::now() < giveUp) {
    media.SendString(command.c_str(), mode, sizeof mode);
    if (wanted == mode) return true;
    // A short pause between questions, so the loop does not spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::string Mode(MediaControl& media, const char* alias) {
  // Preset, so a call that writes nothing would show up as "untouched".
  char mode[64] = "untouched";
  media.SendString((std::string("status ") + alias + " mode").c_str(), mode, sizeof mode);
  return mode;
}

// Largest absolute sample of the disk driver's output, read as signed 16-bit values.
int Loudest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int loudest = 0;
  // Reads byte pairs, ignoring an odd last byte; memcpy avoids a misaligned read and takes the
  // host's byte order.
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
    // Each test writes its own output file, named after the test.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    output = name + ".out.raw";
    // Removed first, so Loudest sees only this run's output.
    std::filesystem::remove(output);
    // Set before any interpreter is made, since SDL reads these when it opens audio.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    testing::WriteFile("piece.mid", testing::ShortPiece(100000, 2));  // 0.2 s
    testing::WriteFile("shot.wav", testing::SquareWave(0.3, kShotAmplitude));
    // A file named broken.mid that open must refuse.
    testing::WriteFile("broken.mid", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0});
    // A text file that is neither of the sound formats.
    testing::WriteFile("notes.txt", Bytes{'h', 'i'});
  }
  std::string output;
};

TEST_F(Interpreter, StartsOnTheRequestedFormat) {
  MediaCommandInterpreter media;
  ASSERT_TRUE(media.HasSoundOutput());
  EXPECT_TRUE(media.Warnings().empty());  // a device and the soundfont: nothing to say
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Mix_QuerySpec gives 0 when audio is not open.
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  // The disk output is read back as 16-bit stereo at 44100 Hz (here and by the game's
  // end-to-end checks).
  EXPECT_EQ(rate, 44100);
  // Signed 16-bit little-endian samples, which Loudest reads back.
  EXPECT_EQ(format, AUDIO_S16LSB);
  EXPECT_EQ(channels, 2);
}

struct ErrorCase {
  const char* command;
  std::uint32_t error;
};

TEST_F(Interpreter, RefusesWhatItCannotDoAndLeavesAnEmptyAnswer) {
  MediaCommandInterpreter media;
  // The one device that stays open through every refusal below.
  ASSERT_EQ(media.SendString("open shot.wav type waveaudio alias schuss", nullptr, 0), kMediaOk);
  // Aliases ignore case, so SCHUSS clashes with schuss; play without "from" is a bad parameter.
  // Without a type, .mid opens as music while a .txt file is an unknown device type, and with the
  // waveaudio type a file that is no sound fails to open. A failed open leaves no alias behind.
  const ErrorCase cases[] = {
      {"jump schuss", kMediaUnknownCommand},
      {"play schuss", kMediaBadParameter},
      {"play nobody from 0", kMediaUnknownAlias},
      {"status nobody mode", kMediaUnknownAlias},
      {"close nobody", kMediaUnknownAlias},
      {"open SHOT.wav type waveaudio alias SCHUSS", kMediaAliasInUse},
      {"open missing.mid alias m", kMediaCannotOpenFile},
      {"open missing.wav type waveaudio alias m", kMediaCannotOpenFile},
      {"open broken.mid alias m", kMediaCannotOpenFile},
      {"open notes.txt type waveaudio alias m", kMediaCannotOpenFile},
      {"open notes.txt alias m", kMediaUnknownDeviceType},
      {"open shot.wav type cdaudio alias m", kMediaUnknownDeviceType},
      {"status m mode", kMediaUnknownAlias},  // none of the failed opens left a device
  };
  for (const ErrorCase& c : cases) {
    // Preset, so an answer that is not cleared shows up.
    char answer[16] = "untouched";
    EXPECT_EQ(media.SendString(c.command, answer, sizeof answer), c.error) << c.command;
    // Every refusal leaves an empty answer.
    EXPECT_STREQ(answer, "") << c.command;
  }
  // A null command is refused like an unknown one.
  EXPECT_EQ(media.SendString(nullptr, nullptr, 0), kMediaUnknownCommand);
  EXPECT_EQ(Mode(media, "schuss"), "stopped") << "still open after the refusals";
  ASSERT_EQ(media.SendString("close schuss", nullptr, 0), kMediaOk);
  // The first close removes the alias, so a second close finds nothing.
  EXPECT_EQ(media.SendString("close schuss", nullptr, 0), kMediaUnknownAlias);
}

TEST_F(Interpreter, AnswerIsCutToTheCapacity) {
  MediaCommandInterpreter media;
  ASSERT_EQ(media.SendString("open shot.wav type waveaudio alias s", nullptr, 0), kMediaOk);
  char answer[8] = "xxxxxxx";
  // Capacity 4 holds three letters and the terminator: "stopped" becomes "sto".
  EXPECT_EQ(media.SendString("status s mode", answer, 4), kMediaOk);
  EXPECT_STREQ(answer, "sto");
  // The byte past the capacity is left as it was.
  EXPECT_EQ(answer[4], 'x');
  // Capacity 1 leaves room only for the terminator.
  EXPECT_EQ(media.SendString("status s mode", answer, 1), kMediaOk);
  EXPECT_STREQ(answer, "");
  // A null buffer is allowed: the command runs and no answer is written.
  EXPECT_EQ(media.SendString("status s mode", nullptr, 0), kMediaOk);
}

TEST_F(Interpreter, MusicStopsAfterItsOwnLengthAndPlaysAgainFromTheStart) {
  {
    // Scoped, so the interpreter is destroyed before the output file is read below.
    MediaCommandInterpreter media;
    ASSERT_EQ(media.SendString("open piece.mid alias musik", nullptr, 0), kMediaOk);
    EXPECT_EQ(Mode(media, "musik"), "stopped");
    ASSERT_EQ(media.SendString("play musik from 0", nullptr, 0), kMediaOk);
    EXPECT_EQ(Mode(media, "musik"), "playing");
    // The piece stops at its own end, without a stop command.
    ASSERT_TRUE(WaitForMode(media, "musik", "stopped"));
    // A piece that has ended can be played again from the start.
    ASSERT_EQ(media.SendString("play musik from 0", nullptr, 0), kMediaOk);
    EXPECT_EQ(Mode(media, "musik"), "playing");
    ASSERT_TRUE(WaitForMode(media, "musik", "stopped"));
    EXPECT_EQ(media.SendString("close musik", nullptr, 0), kMediaOk);
  }
  // 300 is a low bar that silence cannot reach.
  EXPECT_GT(Loudest(output), 300) << "the piece is heard in " << output;
}

TEST_F(Interpreter, ShotIsHeardAndReplayingCutsTheOneBefore) {
  {
    MediaCommandInterpreter media;
    ASSERT_EQ(media.SendString("open shot.wav type waveaudio alias schuss", nullptr, 0), kMediaOk);
    // Three plays in a row, each cutting the one before.
    for (int shot = 0; shot < 3; ++shot)
      ASSERT_EQ(media.SendString("play schuss from 0", nullptr, 0), kMediaOk);
    EXPECT_EQ(Mode(media, "schuss"), "playing");
    ASSERT_TRUE(WaitForMode(media, "schuss", "stopped"));
  }
  // Overlapping shots would add up beyond one shot's amplitude.
  EXPECT_EQ(Loudest(output), kShotAmplitude) << output;
}

// Music and a shot are two separate devices that play at the same time.
TEST_F(Interpreter, MusicAndShotPlayTogether) {
  MediaCommandInterpreter media;
  ASSERT_EQ(media.SendString("open piece.mid alias musik", nullptr, 0), kMediaOk);
  ASSERT_EQ(media.SendString("open shot.wav type waveaudio alias schuss", nullptr, 0), kMediaOk);
  ASSERT_EQ(media.SendString("play musik from 0", nullptr, 0), kMediaOk);
  ASSERT_EQ(media.SendString("play schuss from 0", nullptr, 0), kMediaOk);
  EXPECT_EQ(Mode(media, "musik"), "playing");
  EXPECT_EQ(Mode(media, "schuss"), "playing");
  // Closing ends playback at once.
  ASSERT_EQ(media.SendString("close musik", nullptr, 0), kMediaOk);
  ASSERT_EQ(media.SendString("close schuss", nullptr, 0), kMediaOk);
  // -1 asks about every sound channel at once.
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Interpreter, FallsBackToSilenceWithoutASoundDevice) {
  // An unknown driver stands for a machine without a usable sound device.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MediaCommandInterpreter media;
  ASSERT_TRUE(media.HasSoundOutput());
  // The interpreter falls back to SDL's silent dummy driver, so the game still runs.
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  ASSERT_EQ(media.SendString("open shot.wav type waveaudio alias schuss", nullptr, 0), kMediaOk);
  ASSERT_EQ(media.SendString("play schuss from 0", nullptr, 0), kMediaOk);
  EXPECT_EQ(Mode(media, "schuss"), "playing");
  // Exactly one warning, telling that there is no sound device.
  ASSERT_EQ(media.Warnings().size(), 1u);
  EXPECT_NE(media.Warnings()[0].find("no sound device"), std::string::npos) << media.Warnings()[0];
}

TEST(SoundFonts, DebiansGeneralMidiChoiceUnlessTheEnvironmentNamesOne) {
  const std::string timgm = "/usr/share/sounds/sf2/TimGM6mb.sf2";  // from the package the game needs
  ASSERT_TRUE(std::filesystem::exists(timgm));
  // Without a setting, or with an empty one, the result is the default-GM path.
  EXPECT_EQ(ChooseSoundFonts(nullptr), "/usr/share/sounds/sf2/default-GM.sf2");
  EXPECT_EQ(ChooseSoundFonts(""), "/usr/share/sounds/sf2/default-GM.sf2");
  // A ';'-separated list is kept whole as long as one of its files exists.
  EXPECT_EQ(ChooseSoundFonts(("/no/such.sf2;" + timgm).c_str()), "/no/such.sf2;" + timgm);  // one that exists is enough
  // A list where no file exists gives an empty result, as does a list of empty entries.
  EXPECT_EQ(ChooseSoundFonts("/no/such.sf2"), "");
  EXPECT_EQ(ChooseSoundFonts(";"), "");
}

}  // namespace
}  // namespace zarven::platform
