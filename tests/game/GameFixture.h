#pragma once
// The game with fake platform services (tests/support/Fakes.h). No window, GL or sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "tests/support/Fakes.h"

namespace zarven::game {

// Puts the game into a state that its events would take long to reach: a given score (many
// strikes), a name (the name dialog), a table and its file (start-up), or idle again.
struct GameProbe {
  static void SetRunning(Game& game, bool running) { game.running_ = running; }
  static void SetScore(Game& game, std::int32_t score) { game.score_ = score; }
  static void SetPlayerName(Game& game, std::string name) { game.playerName_ = std::move(name); }
  static void SetScoreFile(Game& game, ScoreFile file) { game.scoreFile_ = std::move(file); }
  static scores::HiscoreTable& Hiscores(Game& game) { return game.hiscores_; }
};

}  // namespace zarven::game

namespace zarven::testing {

class GameTest : public ::testing::Test {
 protected:
  FakeTicks ticks;
  FakeKeys keys;
  FakeDesktop desktop;
  FakeErrors errors;
  FakeMedia media;
  int closeRequests = 0;
  game::Game game{game::GameServices{ticks, keys, desktop, errors, media, [this] { ++closeRequests; },
                                     [] { return std::string("Tester"); }}};

  GameTest() { game.Scene().view.Width = 1024; }

  // One frame of the frame clock, `dt` seconds after the previous one.
  void Frame(double dt) { game.OnFrame(dt, 0.0); }
  // Advance the tick counter and deliver a timer tick.
  void TickAt(std::uint32_t now) {
    ticks.now = now;
    game.OnSecond();
  }
};

}  // namespace zarven::testing
