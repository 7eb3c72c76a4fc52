/*
 * Drives the game's audio calls against FakeMedia, which records each command sent, the answer
 * capacity passed with it, and lets a test set the mode it answers or make that request fail. Open
 * and Frame clear what was recorded before the step that matters, so each test sees only one
 * frame's commands. The music is restarted whenever the mode text differs from the text of the
 * frame before, and the tests check when that does and does not happen.
 */
#include "sound/GameAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Fakes.h"

namespace zarven::sound {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testing::FakeMedia;

// The two mode buffers, each in its own allocation so that any read or write past
// either one shows up under AddressSanitizer.
struct Buffers {
  // The previous-mode buffer is one byte longer, so 256 unterminated bytes taken from this one
  // still fit with a terminator.
  std::unique_ptr<char[][256]> now{new char[1][256]()};
  std::unique_ptr<char[][257]> prev{new char[1][257]()};
  char (&musicModeNow())[256] { return now[0]; }
  char (&musicModePrev())[257] { return prev[0]; }
};

class AudioCommands : public ::testing::Test {
 protected:
  void Open() {
    OpenAudio(media, b.musicModeNow(), b.musicModePrev());
    // Take hands back the commands recorded so far and clears them, so the first Frame starts from
    // an empty record.
    media.Take();
  }
  // One frame's music watch; returns the commands it sent besides the mode request.
  std::vector<std::string> Frame() {
    PollMusic(media, b.musicModeNow(), b.musicModePrev());
    auto sent = media.Take();
    // Every poll begins with the mode request; it is removed here so callers compare only
    // restarts.
    EXPECT_EQ(sent.front(), "status musik mode");
    sent.erase(sent.begin());
    return sent;
  }
  FakeMedia media;
  Buffers b;
};

TEST_F(AudioCommands, OpenStartsTheMusicTakesItsModeThenOpensTheShot) {
  OpenAudio(media, b.musicModeNow(), b.musicModePrev());
  EXPECT_THAT(media.sent, ElementsAre("open DB2.mid alias musik", "play musik from 0", "status musik mode",
                                      "open launch.wav type waveaudio alias schuss"));
  // Only the mode request passes an answer buffer, of 256 bytes; the other commands pass a
  // capacity of 0.
  EXPECT_THAT(media.capacities, ElementsAre(0u, 0u, 256u, 0u));
  EXPECT_STREQ(b.musicModePrev(), "playing");
}

TEST_F(AudioCommands, MutedFromTheStartBothAreOffBeforeTheMusicPlays) {
  // When muted, each device is set off right after it is opened, so nothing is heard before play
  // starts.
  OpenAudio(media, b.musicModeNow(), b.musicModePrev(), false);
  EXPECT_THAT(media.sent, ElementsAre("open DB2.mid alias musik", "setaudio musik off",
                                      "open launch.wav type waveaudio alias schuss", "setaudio schuss off",
                                      "play musik from 0", "status musik mode"));
}

TEST_F(AudioCommands, PieceEndRestartsOnTwoSuccessiveFrames) {
  Open();
  EXPECT_THAT(Frame(), IsEmpty()) << "first check compares with the text taken at open";
  EXPECT_THAT(Frame(), IsEmpty());
  media.mode = "stopped";
  // "stopped" differs from "playing" kept last frame, so the piece restarts.
  EXPECT_THAT(Frame(), ElementsAre("play musik from 0"));
  media.mode = "playing";
  // "playing" now differs from "stopped" kept last frame, which restarts it a second time; only
  // the frame after that is quiet.
  EXPECT_THAT(Frame(), ElementsAre("play musik from 0"));
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(AudioCommands, ComparisonIsExactAndAnyChangeRestarts) {
  Open();
  // Each text differs from the one before it, whether by letter case, a trailing space, a missing
  // letter or a new word; the last "playing" differs from "paused".
  for (const char* mode : {"Playing", "playing ", "playin", "paused", "playing"}) {
    media.mode = mode;
    EXPECT_THAT(Frame(), ElementsAre("play musik from 0")) << mode;
  }
}

TEST_F(AudioCommands, FirstCheckComparesWithTheTextTakenAtOpen) {
  media.mode = "stopped";
  Open();
  EXPECT_THAT(Frame(), IsEmpty());
  media.mode = "playing";
  EXPECT_THAT(Frame(), ElementsAre("play musik from 0"));
}

TEST_F(AudioCommands, FailingModeRequestWithUnchangingTextSendsNothing) {
  media.failModeRequest = true;
  Open();
  // The failed request leaves the buffer as it was, which matches the previous text, so no frame
  // restarts.
  for (int frame = 0; frame < 3; ++frame) EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(AudioCommands, LongAnswersAreComparedWithinTheBuffers) {
  media.mode = std::string(300, 'x');  // cut to 255 characters and a terminator
  Open();
  EXPECT_EQ(std::strlen(b.musicModePrev()), 255u);
  EXPECT_THAT(Frame(), IsEmpty());
  // An answer that leaves no terminator counts as all 256 bytes of the buffer.
  media.leaveBufferAlone = true;
  // With no terminator, the whole 256 bytes are copied into the 257-byte previous buffer, which
  // then ends in a terminator.
  std::memset(b.musicModeNow(), 'y', 256);
  EXPECT_THAT(Frame(), ElementsAre("play musik from 0"));
  EXPECT_EQ(std::strlen(b.musicModePrev()), 256u);
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(AudioCommands, EveryShotRestartsTheSound) {
  for (int shot = 0; shot < 3; ++shot) PlayShotSound(media);
  EXPECT_THAT(media.sent, ElementsAre("play schuss from 0", "play schuss from 0", "play schuss from 0"));
}

TEST_F(AudioCommands, CloseEndsWithMusicThenShot) {
  Open();
  CloseAudio(media);
  EXPECT_THAT(media.sent, ElementsAre("close musik", "close schuss"));
}

}  // namespace
}  // namespace zarven::sound
