#pragma once
// Fake platform services for the game: a settable tick counter, a settable Escape key,
// a fixed desktop, a recording error box and media interface. No window, GL or sound.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "sound/MediaControl.h"

namespace zarven::testing {

struct FakeTicks : platform::TickSource {
  std::uint32_t now = 0;
  std::uint32_t Milliseconds() override { return now; }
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
  platform::Rect ScreenRect() override { return rect; }
};

struct FakeErrors : platform::ErrorSink {
  std::vector<std::string> shown;
  void ShowError(const std::string& message) override { shown.push_back(message); }
};

struct FakeMedia : sound::MediaControl {
  std::vector<std::string> sent;
  std::string modeAnswer = "playing";
  std::uint32_t SendCommand(const char* command, char* ret, unsigned capacity) override {
    sent.emplace_back(command);
    if (ret != nullptr && capacity > 0) {
      const std::string answer = modeAnswer.substr(0, capacity - 1);
      std::copy(answer.begin(), answer.end(), ret);
      ret[answer.size()] = '\0';
    }
    return 0;
  }
};

}  // namespace zarven::testing
