#include "game/StartupSteps.h"

#include <exception>

namespace zarven::game {

size_t RunStartupSteps(const std::vector<StartupStep>& steps, platform::ErrorSink& errors) {
  size_t done = 0;
  for (const StartupStep& step : steps) {
    try {
      step.run();
    } catch (const std::exception& e) {
      errors.ShowError(e.what());
      return done;
    } catch (...) {
      errors.ShowError("Start-up step \"" + step.name + "\" failed.");
      return done;
    }
    ++done;
  }
  return done;
}

}  // namespace zarven::game
