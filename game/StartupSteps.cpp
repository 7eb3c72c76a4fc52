#include "game/StartupSteps.h"

#include <exception>

#include "lang/Tr.h"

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
      // TRANSLATORS: the step's name, such as "terrain.bmp" or "high scores"
      errors.ShowError(lang::Fill(lang::Tr("Start-up step \"%s\" failed."), {step.name}));
      return done;
    }
    ++done;
  }
  return done;
}

}  // namespace zarven::game
