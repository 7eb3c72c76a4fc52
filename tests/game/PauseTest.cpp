// The player's pause and mute, beside the game's rules: a paused game stands still in every
// respect and goes on where it was.
#include <gmock/gmock.h>
#include <glm/glm.hpp>

#include "game/Squadron.h"
#include "tests/game/GameFixture.h"

namespace zarven::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using PausedGame = GameTest;

// True only when every pause-notice line is visible; a notice with no lines counts as shown.
bool NoticeShown(game::Game& game) {
  for (const scene::HudText* line : game.Scene().pauseNotice)
    if (!line->Visible) return false;
  return true;
}

TEST_F(PausedGame, ClockViewBoltAndMusicStandStillAndTheGameGoesOnWithTheTimeItHad) {
  game::AddEnemyProxies(*game.Scene().squadron, *game.Scene().enemyMaster);
  // Play starts at 1000 ms. At 11000, 10 s have gone, leaving 170 of the 180.
  ticks.now = 1000;
  game.OnMouseDown(1, 10, 10);
  TickAt(11000);
  EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 0 TIME: 170");
  ticks.now = 12500;
  media.Take();
  // The pause begins 11.5 s in, with 168.5 s left, which the line shows as 169.
  game.TogglePause();
  EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 0 TIME: 169") << "the time left as the pause begins";
  EXPECT_TRUE(game.Paused());
  EXPECT_TRUE(NoticeShown(game));
  EXPECT_THAT(media.Take(), ElementsAre("pause musik"));

  // Positions are taken before any paused frame, so a frame that moved anything would show.
  const glm::vec4 rig = game.Scene().rig->Position, camera = game.Scene().camera->Position;
  const glm::vec4 enemy = game.Scene().squadron->ChildAt(0)->Position;
  // The bolt is read after the first paused frame. Only later frames are compared against it.
  game.Tick(1.0);
  const std::vector<glm::vec3> bolt = game.Scene().lightning.Points();
  for (int frame = 2; frame < 30; ++frame) game.Tick(frame);
  TickAt(21500);
  TickAt(42500);
  EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 0 TIME: 169") << "no time passes";
  EXPECT_TRUE(game.Running());
  EXPECT_EQ(game.Scene().rig->Position, rig);
  EXPECT_EQ(game.Scene().camera->Position, camera);
  EXPECT_EQ(game.Scene().squadron->ChildAt(0)->Position, enemy);
  EXPECT_EQ(game.Scene().lightning.Points(), bolt);
  EXPECT_THAT(media.Take(), IsEmpty()) << "the music watch rests too: a held piece is not restarted";

  game.TogglePause();  // 30 s after the pause began
  EXPECT_FALSE(game.Paused());
  EXPECT_FALSE(NoticeShown(game));
  EXPECT_THAT(media.Take(), ElementsAre("resume musik"));
  // 0.5 s after resuming, 12 s of play have gone, so 168 remain.
  TickAt(43000);
  EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 0 TIME: 168");
  // 1 ms short of the end: 11.5 s before the pause plus 168.499 s after it.
  TickAt(42500 + 168499);
  EXPECT_TRUE(game.Running());
  // 11.5 + 168.5 = 180 s of play; the 30 paused seconds are not counted.
  TickAt(42500 + 168500);
  EXPECT_FALSE(game.Running()) << "180 s of play in all";
}

// A click while paused only resumes. No shot sound is sent until the following click.
TEST_F(PausedGame, TheClickThatResumesFiresNothingAndTheNextClickFires) {
  game.OnMouseDown(1, 10, 10);
  game.TogglePause();
  media.Take();
  game.OnMouseDown(1, 512, 384);
  EXPECT_FALSE(game.Paused());
  EXPECT_THAT(media.Take(), ElementsAre("resume musik"));
  game.OnMouseDown(1, 512, 384);
  EXPECT_THAT(media.Take(), Contains("play schuss from 0"));
}

// Before a game has started, neither the key nor a focus loss pauses. A second focus loss leaves
// the game paused, and only one pause command is sent.
TEST_F(PausedGame, OnlyARunningGamePausesByKeyOrByLosingTheFocus) {
  game.TogglePause();
  game.OnFocusLost();
  EXPECT_FALSE(game.Paused()) << "between games";
  EXPECT_THAT(media.Take(), IsEmpty());
  game.OnMouseDown(1, 10, 10);
  game.OnFocusLost();
  EXPECT_TRUE(game.Paused());
  game.OnFocusLost();  // again: still paused, not resumed
  EXPECT_TRUE(game.Paused());
  EXPECT_THAT(media.Take(), ElementsAre("pause musik"));
}

// Escape ends a paused game, drops the pause, hides the notice and resumes the music. After that
// the pause key does nothing until a new game starts.
TEST_F(PausedGame, EscapeStillEndsTheGameAndTheMusicGoesOn) {
  game.OnMouseDown(1, 10, 10);
  game.TogglePause();
  media.Take();
  keys.escapeHeld = true;
  Frame(0.016);
  EXPECT_FALSE(game.Running());
  EXPECT_FALSE(game.Paused());
  EXPECT_TRUE(game.EscapeLatched());
  EXPECT_TRUE(game.Scene().titleBanner->Visible);
  EXPECT_FALSE(NoticeShown(game));
  EXPECT_THAT(media.Take(), Contains("resume musik"));
  game.TogglePause();
  EXPECT_FALSE(game.Paused()) << "between games";
}

TEST_F(PausedGame, MuteTurnsMusicAndShotOffTogetherAndOnAgain) {
  game.SetMuted(true);
  EXPECT_TRUE(game.Muted());
  EXPECT_THAT(media.Take(), ElementsAre("setaudio musik off", "setaudio schuss off"));
  // Setting the mute state it already has sends no command.
  game.SetMuted(true);
  EXPECT_THAT(media.Take(), IsEmpty());
  game.SetMuted(false);
  EXPECT_THAT(media.Take(), ElementsAre("setaudio musik on", "setaudio schuss on"));
}

}  // namespace
}  // namespace zarven::testing
