#pragma once
// The lightning effect: a bolt of points from its emitter's origin towards Target, reshaped on
// every tick of the frame clock by recursive midpoint displacement plus a per-point jitter.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace zarven::scene {

// The bolt's own random source. The game's random source fixes the squadron's start, so the
// bolt, which reshapes on every frame, must never draw from it.
class BoltRandom {
 public:
  explicit BoltRandom(std::uint64_t seed = 0x2545F4914F6CDD1DULL) : state_(seed) {}
  // Uniform in [-1, 1].
  double Symmetric();

 private:
  std::uint64_t state_;
};

class LightningBolt {
 public:
  glm::vec4 Target{0, 1, 0, 1};  // end of the bolt, in the emitter's own axes
  int Maxpoints = 64;
  float Wildness = 5.0f;
  float Vibrate = 2.0f;
  float GlowSize = 0.2f;
  bool Core = true, Glow = true;
  glm::vec4 InnerColor{1, 1, 1, 1};
  glm::vec4 OuterColor{0, 0, 1, 0};
  glm::vec4 CoreColor{1, 1, 1, 1};
  bool Paused = false;

  // Reshapes the bolt (one tick of the frame clock).
  void Reshape();
  // The bolt's points in the emitter's own axes, point i near i / Maxpoints of Target.
  const std::vector<glm::vec3>& Points() const { return points_; }

 private:
  void Displace(int a, int b);
  BoltRandom random_;
  std::vector<glm::vec2> offsets_;
  std::vector<glm::vec3> points_;
};

}  // namespace zarven::scene
