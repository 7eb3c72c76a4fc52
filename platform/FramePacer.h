#pragma once

namespace zarven::platform {

// Holds the frame rate to the display's refresh rate when the buffer swap does not wait for
// it (a virtual X server, or a driver that refuses the swap interval). When the swap does
// wait, a frame already takes a whole period and the pacer never sleeps.
class FramePacer {
 public:
  explicit FramePacer(double refreshHz) : period_(1.0 / (refreshHz > 0 ? refreshHz : 60.0)) {}
  // Call once per frame, after the swap; sleeps until one period after the previous frame.
  void EndFrame();
  double Period() const { return period_; }

 private:
  double period_;
  double previous_ = 0.0;
};

}  // namespace zarven::platform
