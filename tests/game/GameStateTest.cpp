// The game's state machine: start, clock, score line, the two ways a game ends, Escape.
#include <cstdint>
#include <filesystem>
#include <limits>

#include "scores/HiscoreFile.h"
#include "tests/game/GameFixture.h"
#include "tests/support/TempFolder.h"

namespace zarven::testing {
namespace {

using GameState = FormTest;

TEST_F(GameState, StartsIdleWithBannerAndNothingElse) {
  EXPECT_FALSE(form.Running);
  EXPECT_FALSE(form.EscLatch);
  EXPECT_EQ(form.Score, 0);
  EXPECT_TRUE(form.HUDText2->Visible);
  EXPECT_EQ(form.HUDText1->Text, "");
  EXPECT_EQ(form.PickedProxy, nullptr);
  EXPECT_EQ(form.PlayerName, "");
}

TEST_F(GameState, AnyButtonStartsAGameAndIdleTicksChangeNothing) {
  for (int button : {1, 2, 3}) {
    form.Running = false;
    ticks.now = 1234;
    form.Timer1Timer();  // idle tick
    EXPECT_EQ(form.HUDText1->Text, "");
    form.GLSceneViewer1MouseDown(button, 500, 300);
    EXPECT_TRUE(form.Running) << button;
    EXPECT_FALSE(form.HUDText2->Visible);
    EXPECT_EQ(form.StartTick, 1234u);
    EXPECT_TRUE(media.sent.empty()) << "the starting press plays no sound";
  }
}

// A game lasts 180 s wherever the tick counter stands, also across its wrap.
TEST_F(GameState, GameEndsAtTheFirstTickWith180WholeSecondsPassed) {
  const std::uint32_t starts[] = {1000u, std::numeric_limits<std::uint32_t>::max() - 90000u, 0x80000000u + 12345u};
  for (std::uint32_t start : starts) {
    SCOPED_TRACE(start);
    form.Running = false;
    ticks.now = start;
    form.GLSceneViewer1MouseDown(1, 10, 10);
    form.Score = 70;
    TickAt(start + 400);
    EXPECT_EQ(form.HUDText1->Text, "SCORE: 70 TIME: 180");
    TickAt(start + 1400);
    EXPECT_EQ(form.HUDText1->Text, "SCORE: 70 TIME: 179");
    TickAt(start + 179999);
    EXPECT_TRUE(form.Running);
    EXPECT_EQ(form.HUDText1->Text, "SCORE: 70 TIME: 1");
    TickAt(start + 180000);
    EXPECT_FALSE(form.Running);
    EXPECT_TRUE(form.HUDText2->Visible);
    TickAt(start + 181000);  // idle: the last line stays
    EXPECT_EQ(form.HUDText1->Text, "SCORE: 70 TIME: 0");
  }
}

TEST_F(GameState, ALateTickShowsANegativeTime) {
  ticks.now = 0;
  form.GLSceneViewer1MouseDown(1, 10, 10);
  TickAt(182500);
  EXPECT_EQ(form.HUDText1->Text, "SCORE: 0 TIME: -2");
  EXPECT_FALSE(form.Running);
}

TEST_F(GameState, EscapeEndsAGameButQuitsOnlyAfterReleaseAndPressAgain) {
  form.GLSceneViewer1MouseDown(1, 10, 10);
  keys.escapeHeld = true;
  Frame(0.016);
  EXPECT_FALSE(form.Running);
  EXPECT_TRUE(form.EscLatch);
  EXPECT_TRUE(form.HUDText2->Visible);
  Frame(0.016);  // still held: nothing
  Frame(0.016);
  EXPECT_EQ(closeRequests, 0);
  keys.escapeHeld = false;
  Frame(0.016);  // released: the latch clears
  EXPECT_FALSE(form.EscLatch);
  EXPECT_EQ(closeRequests, 0);
  keys.escapeHeld = true;
  Frame(0.016);
  EXPECT_EQ(closeRequests, 1);
}

TEST_F(GameState, TimeoutWhileEscapeIsHeldDoesNotLatchSoTheNextFrameQuits) {
  ticks.now = 0;
  form.GLSceneViewer1MouseDown(1, 10, 10);
  keys.escapeHeld = true;
  TickAt(180000);
  EXPECT_FALSE(form.Running);
  EXPECT_FALSE(form.EscLatch);
  Frame(0.016);
  EXPECT_EQ(closeRequests, 1);
}

TEST_F(GameState, AStartWhileLatchedEndsInItsFirstFrameAndHandsOnScoreZero) {
  form.GLSceneViewer1MouseDown(1, 10, 10);
  form.Score = 40;
  keys.escapeHeld = true;
  Frame(0.016);
  ASSERT_TRUE(form.EscLatch);
  form.GLSceneViewer1MouseDown(1, 10, 10);  // Escape still held
  EXPECT_TRUE(form.Running);
  EXPECT_EQ(form.Score, 0);
  EXPECT_EQ(form.hiscore1->Text, "") << "the list is hidden during a game";
  Frame(0.016);
  EXPECT_FALSE(form.Running);
  EXPECT_TRUE(form.EscLatch);
  EXPECT_FALSE(form.hiscore9->Text.empty()) << "the list is shown again";
  EXPECT_EQ(closeRequests, 0);
}

TEST_F(GameState, EveryFrameWatchesTheMusicFirst) {
  Frame(0.016);
  ASSERT_FALSE(media.sent.empty());
  EXPECT_EQ(media.sent.front(), "status musik mode");
  media.sent.clear();
  form.GLSceneViewer1MouseDown(1, 10, 10);
  keys.escapeHeld = true;
  Frame(0.016);
  ASSERT_FALSE(media.sent.empty());
  EXPECT_EQ(media.sent.front(), "status musik mode");
}

// A save that fails is said in an error box; the score stays in the list and the next save
// writes it too. Where start-up found that scores cannot be saved (and said so), games end
// without trying.
TEST_F(GameState, AFailedSaveIsShownAndTheNextSaveWritesTheScoreToo) {
  scores::test::TempFolder folder;
  scores::LoadHiscores(form.Hiscores);
  form.PlayerName = "Tester";
  auto play = [&](std::int32_t score) {
    form.GLSceneViewer1MouseDown(1, 10, 10);
    form.Score = score;
    keys.escapeHeld = true;
    Frame(0.016);
    keys.escapeHeld = false;
    Frame(0.016);
  };
  std::filesystem::create_directory("hiscore.lst");  // could not be read: never written over
  play(500);
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_NE(errors.shown[0].find("hiscore.lst could not be read (it is a folder)"), std::string::npos)
      << errors.shown[0];
  EXPECT_EQ(form.hiscore1->Text, scores::PadScore("500") + "TESTER");
  EXPECT_TRUE(std::filesystem::is_directory("hiscore.lst"));

  std::filesystem::remove("hiscore.lst");
  play(300);
  EXPECT_EQ(errors.shown.size(), 1u);
  scores::THiscoreTable saved;
  scores::LoadHiscores(saved);
  const auto image = form.Hiscores.Image();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), saved.Image().begin()));
  EXPECT_EQ(saved.Rank(1).Name(), "TESTER");
  EXPECT_EQ(saved.Rank(6).Score(), 300);
  EXPECT_EQ(saved.Rank(6).Name(), "TESTER");

  std::filesystem::remove("hiscore.lst");
  form.SaveScores = false;
  play(1000);
  EXPECT_EQ(errors.shown.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("hiscore.lst"));
  EXPECT_EQ(form.hiscore1->Text, scores::PadScore("1000") + "TESTER");
}

}  // namespace
}  // namespace zarven::testing
