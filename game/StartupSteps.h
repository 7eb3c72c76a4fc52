#pragma once
// The steps of the game's start-up, run in order. An error raised by a step is shown in one error
// box; the steps after it do not run, and the window opens anyway with what was set up.
#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace zarven::game {

struct StartupStep {
  std::string name;
  std::function<void()> run;
};

// Returns the number of steps that completed.
size_t RunStartupSteps(const std::vector<StartupStep>& steps, platform::ErrorSink& errors);

}  // namespace zarven::game
