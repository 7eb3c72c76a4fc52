// The game's state machine: start, clock, score line, the two ways a game ends, Escape.
#include <cstdint>
#include <filesystem>
#include <limits>

#include "scores/HiscoreFile.h"
#include "tests/game/GameFixture.h"
#include "tests/support/TempFolder.h"

namespace zarven::testing {
namespace {

using GameState = GameTest;

TEST_F(GameState, StartsIdleWithBannerAndNothingElse) {
  EXPECT_FALSE(game.Running());
  EXPECT_FALSE(game.EscapeLatched());
  EXPECT_EQ(game.Score(), 0);
  EXPECT_TRUE(game.Scene().titleBanner->Visible);
  EXPECT_EQ(game.Scene().scoreLine->Text, "");
  EXPECT_EQ(game.PickedProxy(), nullptr);
  EXPECT_EQ(game.PlayerName(), "");
}

TEST_F(GameState, AnyButtonStartsAGameAndIdleTicksChangeNothing) {
  for (int button : {1, 2, 3}) {
    game::GameProbe::SetRunning(game, false);
    ticks.now = 1234;
    game.OnSecond();  // idle tick
    EXPECT_EQ(game.Scene().scoreLine->Text, "");
    game.OnMouseDown(button, 500, 300);
    EXPECT_TRUE(game.Running()) << button;
    EXPECT_FALSE(game.Scene().titleBanner->Visible);
    // The start tick is the counter's reading at the press, 1234 here, and later ticks measure
    // from it.
    EXPECT_EQ(game.StartTick(), 1234u);
    EXPECT_TRUE(media.sent.empty()) << "the starting press plays no sound";
  }
}

// A game lasts 180 s wherever the tick counter stands, also across its wrap.
TEST_F(GameState, GameEndsAtTheFirstTickWith180WholeSecondsPassed) {
  // The second start puts the game's end past the counter's wrap to 0; the third lies above 2^31,
  // where the counter read as signed would be negative.
  const std::uint32_t starts[] = {1000u, std::numeric_limits<std::uint32_t>::max() - 90000u, 0x80000000u + 12345u};
  for (std::uint32_t start : starts) {
    SCOPED_TRACE(start);
    game::GameProbe::SetRunning(game, false);
    ticks.now = start;
    game.OnMouseDown(1, 10, 10);
    game::GameProbe::SetScore(game, 70);
    // Ticks are in milliseconds and the line shows 180 minus the whole seconds passed: 400 ms is 0
    // seconds, so 180, and 1400 ms is 1, so 179.
    TickAt(start + 400);
    EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 70 TIME: 180");
    TickAt(start + 1400);
    EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 70 TIME: 179");
    // 179999 ms is 179 whole seconds, so 1 is left and the game still runs; at 180000 ms it ends.
    TickAt(start + 179999);
    EXPECT_TRUE(game.Running());
    EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 70 TIME: 1");
    TickAt(start + 180000);
    EXPECT_FALSE(game.Running());
    EXPECT_TRUE(game.Scene().titleBanner->Visible);
    // The TIME: 0 was written by the tick that ended the game.
    TickAt(start + 181000);  // idle: the last line stays
    EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 70 TIME: 0");
  }
}

TEST_F(GameState, ALateTickShowsANegativeTime) {
  ticks.now = 0;
  game.OnMouseDown(1, 10, 10);
  // 182500 ms is 182 whole seconds, so 180 - 182 gives -2, and that same tick ends the game.
  TickAt(182500);
  EXPECT_EQ(game.Scene().scoreLine->Text, "SCORE: 0 TIME: -2");
  EXPECT_FALSE(game.Running());
}

// The Escape press that ends a game is latched, so holding it on does not also close the window;
// only a release and then a new press request a close.
TEST_F(GameState, EscapeEndsAGameButQuitsOnlyAfterReleaseAndPressAgain) {
  game.OnMouseDown(1, 10, 10);
  keys.escapeHeld = true;
  Frame(0.016);
  EXPECT_FALSE(game.Running());
  EXPECT_TRUE(game.EscapeLatched());
  EXPECT_TRUE(game.Scene().titleBanner->Visible);
  Frame(0.016);  // still held: nothing
  Frame(0.016);
  EXPECT_EQ(closeRequests, 0);
  keys.escapeHeld = false;
  Frame(0.016);  // released: the latch clears
  EXPECT_FALSE(game.EscapeLatched());
  EXPECT_EQ(closeRequests, 0);
  keys.escapeHeld = true;
  Frame(0.016);
  EXPECT_EQ(closeRequests, 1);
}

TEST_F(GameState, TimeoutWhileEscapeIsHeldDoesNotLatchSoTheNextFrameQuits) {
  ticks.now = 0;
  game.OnMouseDown(1, 10, 10);
  keys.escapeHeld = true;
  // A game ended by the clock sets no latch, so the Escape held from before counts as a new press
  // in the next frame.
  TickAt(180000);
  EXPECT_FALSE(game.Running());
  EXPECT_FALSE(game.EscapeLatched());
  Frame(0.016);
  EXPECT_EQ(closeRequests, 1);
}

TEST_F(GameState, AStartWhileLatchedEndsInItsFirstFrameAndHandsOnScoreZero) {
  game.OnMouseDown(1, 10, 10);
  game::GameProbe::SetScore(game, 40);
  keys.escapeHeld = true;
  Frame(0.016);
  ASSERT_TRUE(game.EscapeLatched());
  // A press starts a new game even while latched, with the score reset to 0; the latch stays set.
  game.OnMouseDown(1, 10, 10);  // Escape still held
  EXPECT_TRUE(game.Running());
  EXPECT_EQ(game.Score(), 0);
  EXPECT_EQ(game.Scene().hiscoreLines[0]->Text, "") << "the list is hidden during a game";
  Frame(0.016);
  // The held Escape ends the game in its first frame but, being latched, requests no close.
  EXPECT_FALSE(game.Running());
  EXPECT_TRUE(game.EscapeLatched());
  EXPECT_FALSE(game.Scene().hiscoreLines[8]->Text.empty()) << "the list is shown again";
  EXPECT_EQ(closeRequests, 0);
}

TEST_F(GameState, EveryFrameWatchesTheMusicFirst) {
  Frame(0.016);
  ASSERT_FALSE(media.sent.empty());
  // The music's status query is the first command sent in a frame, idle or running.
  EXPECT_EQ(media.sent.front(), "status musik mode");
  media.sent.clear();
  game.OnMouseDown(1, 10, 10);
  keys.escapeHeld = true;
  Frame(0.016);
  ASSERT_FALSE(media.sent.empty());
  EXPECT_EQ(media.sent.front(), "status musik mode");
}

// A save that fails is said in an error box; the score stays in the list and the next save
// writes it too. Where start-up found that scores cannot be saved (and said so), games end
// without trying.
TEST_F(GameState, AFailedSaveIsShownAndTheNextSaveWritesTheScoreToo) {
  testing::TempFolder folder;
  scores::LoadHiscores(game::GameProbe::Hiscores(game));
  game::GameProbe::SetPlayerName(game, "Tester");
  // Each play starts a game, sets its score, ends it with Escape and then releases Escape so the
  // latch is clear for the next play.
  auto play = [&](std::int32_t score) {
    game.OnMouseDown(1, 10, 10);
    game::GameProbe::SetScore(game, score);
    keys.escapeHeld = true;
    Frame(0.016);
    keys.escapeHeld = false;
    Frame(0.016);
  };
  // A folder named hiscore.lst cannot be read, so the save refuses to write over it and says so in
  // one error box, while the score still heads the list.
  std::filesystem::create_directory("hiscore.lst");  // could not be read: never written over
  play(500);
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_NE(errors.shown[0].find("hiscore.lst could not be read (it is a folder)"), std::string::npos)
      << errors.shown[0];
  EXPECT_EQ(game.Scene().hiscoreLines[0]->Text, scores::PadScore("500") + "TESTER");
  EXPECT_TRUE(std::filesystem::is_directory("hiscore.lst"));

  std::filesystem::remove("hiscore.lst");
  // With the folder gone the save succeeds without a new error and writes both scores.
  play(300);
  EXPECT_EQ(errors.shown.size(), 1u);
  scores::HiscoreTable saved;
  scores::LoadHiscores(saved);
  const auto image = game.Hiscores().Image();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), saved.Image().begin()));
  EXPECT_EQ(saved.Rank(1).Name(), "TESTER");
  EXPECT_EQ(saved.Rank(6).score(), 300);
  EXPECT_EQ(saved.Rank(6).Name(), "TESTER");

  std::filesystem::remove("hiscore.lst");
  // With saving known to be impossible the game ends without writing a file or showing an error,
  // and the score still enters the list.
  game::GameProbe::SetScoreFile(game, {.canSave = false});
  play(1000);
  EXPECT_EQ(errors.shown.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("hiscore.lst"));
  EXPECT_EQ(game.Scene().hiscoreLines[0]->Text, scores::PadScore("1000") + "TESTER");
}

}  // namespace
}  // namespace zarven::testing
