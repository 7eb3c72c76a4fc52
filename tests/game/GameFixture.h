#pragma once
// The main window with fake platform services (FakeServices.h). No window, GL or sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "tests/support/Fakes.h"

namespace zarven::testing {

class FormTest : public ::testing::Test {
 protected:
  FakeTicks ticks;
  FakeKeys keys;
  FakeDesktop desktop;
  FakeErrors errors;
  FakeMedia media;
  int closeRequests = 0;
  app::TForm1 form{app::FormServices{ticks, keys, desktop, errors, media, [this] { ++closeRequests; },
                                     [] { return std::string("Tester"); }}};

  FormTest() { form.GLSceneViewer1.Width = 1024; }

  // One frame of the frame clock, `dt` seconds after the previous one.
  void Frame(double dt) { form.GLCadencer1Progress(dt, 0.0); }
  // Advance the tick counter and deliver a timer tick.
  void TickAt(std::uint32_t now) {
    ticks.now = now;
    form.Timer1Timer();
  }
};

}  // namespace zarven::testing
