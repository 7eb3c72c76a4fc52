#pragma once
// The main window with fake platform services: a settable tick counter, a settable Escape key,
// a fixed desktop, a recording error box and media interface. No window, GL or sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainUnit.h"

namespace zarven::testing {

struct FakeTicks : platform::TickSource {
  std::uint32_t now = 0;
  std::uint32_t GetTickCount() override { return now; }
};

struct FakeKeys : platform::KeySource {
  bool escapeHeld = false;
  int queries = 0;
  std::int16_t GetAsyncKeyState(int vk) override {
    ++queries;
    return (vk == platform::VK_ESCAPE && escapeHeld) ? static_cast<std::int16_t>(0x8000) : 0;
  }
};

struct FakeDesktop : platform::DesktopSource {
  platform::Rect rect{0, 0, 1024, 768};
  platform::Rect GetDesktopRect() override { return rect; }
};

struct FakeErrors : platform::ErrorSink {
  std::vector<std::string> shown;
  void ShowError(const std::string& message) override { shown.push_back(message); }
};

struct FakeMedia : platform::MediaControl {
  std::vector<std::string> sent;
  std::string modeAnswer = "playing";
  std::uint32_t SendString(const char* command, char* ret, unsigned capacity) override {
    sent.emplace_back(command);
    if (ret != nullptr && capacity > 0) {
      const std::string answer = modeAnswer.substr(0, capacity - 1);
      std::copy(answer.begin(), answer.end(), ret);
      ret[answer.size()] = '\0';
    }
    return 0;
  }
};

class FormTest : public ::testing::Test {
 protected:
  FakeTicks ticks;
  FakeKeys keys;
  FakeDesktop desktop;
  FakeErrors errors;
  FakeMedia media;
  int closeRequests = 0;
  app::TForm1 form{app::FormServices{ticks, keys, desktop, errors, media, [this] { ++closeRequests; }, [] { return std::string("Tester"); }}};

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
