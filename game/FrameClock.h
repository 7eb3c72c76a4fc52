#pragma once
// The frame clock: the game's time, read from the high-resolution counter once a frame.

namespace zarven::game {

class FrameClock {
 public:
  struct Tick {
    double deltaTime = 0.0;  // seconds since the previous tick
    double newTime = 0.0;    // seconds since the first tick
  };

  // One tick at the counter reading `counterSeconds`; the first tick starts the clock at 0.
  Tick At(double counterSeconds);
  double CurrentTime() const { return current_; }

 private:
  bool started_ = false;
  double origin_ = 0.0, current_ = 0.0;
};

}  // namespace zarven::game
