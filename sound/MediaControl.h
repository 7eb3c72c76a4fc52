#pragma once
// The media command interface the game's music and sound code talks to: one text command
// in, a status code and an optional text answer out. The game logic only knows this
// interface, so its tests run with a fake and need no sound device.
#include <cstdint>

namespace zarven::sound {

class MediaControl {
 public:
  virtual ~MediaControl() = default;
  // Runs one command. Returns 0 on success and a non-zero error code otherwise. When
  // returnBuffer is not null and capacity is not 0, the answer is written there as a
  // zero-terminated text cut to the capacity (empty for commands without an answer).
  virtual std::uint32_t SendCommand(const char* command, char* returnBuffer, unsigned capacity) = 0;
};

}  // namespace zarven::sound
