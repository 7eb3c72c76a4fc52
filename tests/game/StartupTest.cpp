// The start-up steps' failure rule and the one-second timer.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/StartupSteps.h"
#include "platform/Timer.h"
#include "tests/support/Fakes.h"

using namespace zarven;

namespace {

using zarven::testing::FakeErrors;

}  // namespace

// The test expects RunStartupSteps to return how many steps finished before the first throw: "a"
// finished and "b" threw, so 1. It also expects "c" and "d" never to run, and only b's message to
// reach the error box.
TEST(StartupSteps, AFailingStepShowsOneErrorBoxAndSkipsTheRest) {
  std::vector<std::string> ran;
  FakeErrors errors;
  const std::vector<game::StartupStep> steps = {
      {"a", [&] { ran.push_back("a"); }},
      {"b",
       [&] {
         ran.push_back("b");
         throw std::runtime_error("Could not open file: detailmap.jpg");
       }},
      {"c", [&] { ran.push_back("c"); }},
      {"d",
       [&] {
         ran.push_back("d");
         throw std::runtime_error("never");
       }},
  };
  EXPECT_EQ(game::RunStartupSteps(steps, errors), 1u);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(errors.shown, (std::vector<std::string>{"Could not open file: detailmap.jpg"}));

  // Both recorders are cleared so that the second run is judged on its own.
  ran.clear();
  errors.shown.clear();
  const std::vector<game::StartupStep> good = {{"a", [&] { ran.push_back("a"); }}, {"b", [&] { ran.push_back("b"); }}};
  EXPECT_EQ(game::RunStartupSteps(good, errors), 2u);
  EXPECT_TRUE(errors.shown.empty());
}

TEST(OneSecondTimer, TicksEveryIntervalAndNeverPilesUp) {
  platform::Timer t;
  // The first poll only sets the start at 5000, so the first tick falls at 6000 and the next at
  // 7000.
  EXPECT_FALSE(t.Due(5000));  // starts counting when first polled
  EXPECT_FALSE(t.Due(5999));
  EXPECT_TRUE(t.Due(6000));
  EXPECT_FALSE(t.Due(6001));
  EXPECT_TRUE(t.Due(7000));
  // The loop was blocked for 5.5 s: one tick, then the next a full interval later.
  EXPECT_TRUE(t.Due(12500));
  EXPECT_FALSE(t.Due(12600));
  EXPECT_FALSE(t.Due(13499));
  EXPECT_TRUE(t.Due(13500));
  // A disabled timer is never due, however much time has passed.
  t.Enabled = false;
  EXPECT_FALSE(t.Due(20000));
}
