#pragma once
// Fake platform services for the game and its parts: a settable tick counter, a settable
// Escape key, a desktop of chosen sizes, a recording error box and a recording media interface.
// No window, GL or sound.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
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
  platform::EscapeState ReadEscape() override {
    ++queries;
    return {.held = escapeHeld};
  }
};

// Answers with `rects` one call after the other, then with the last one for good.
struct FakeDesktop : platform::DesktopSource {
  FakeDesktop() = default;
  explicit FakeDesktop(std::vector<platform::Rect> answers) : rects(std::move(answers)) {}
  platform::Rect ScreenRect() override { return rects[calls++ < rects.size() ? calls - 1 : rects.size() - 1]; }

  std::vector<platform::Rect> rects{{0, 0, 1024, 768}};
  std::size_t calls = 0;
};

struct FakeErrors : platform::ErrorSink {
  std::vector<std::string> shown;
  void ShowError(const std::string& message) override { shown.push_back(message); }
};

// Records every command; answers a command that asks for an answer (the music's mode) with
// `mode`, or fails it when `failModeRequest` is set.
struct FakeMedia : sound::MediaControl {
  std::uint32_t SendCommand(const char* command, char* returnBuffer, unsigned capacity) override {
    sent.emplace_back(command);
    capacities.push_back(capacity);
    if (returnBuffer != nullptr && capacity > 0 && !leaveBufferAlone) {
      if (failModeRequest) {
        returnBuffer[0] = '\0';
        return 1;
      }
      std::strncpy(returnBuffer, mode.c_str(), capacity - 1);
      returnBuffer[capacity - 1] = '\0';
    }
    return 0;
  }
  // The commands sent since the last call; forgets them and their capacities.
  std::vector<std::string> Take() {
    capacities.clear();
    return std::exchange(sent, {});
  }

  std::string mode = "playing";
  bool failModeRequest = false;
  bool leaveBufferAlone = false;  // an answer that leaves the caller's buffer as it was
  std::vector<std::string> sent;
  std::vector<unsigned> capacities;
};

}  // namespace zarven::testing
