/*
 * Reshapes the lightning bolt once per tick. Recursive midpoint displacement fills 2D offsets
 * between fixed zero ends, a jitter moves each inner point, and the offsets are then laid across
 * the axis towards Target on two perpendicular directions.
 */
#include "scene/Bolt.h"

#include <cmath>

namespace zarven::scene {

double BoltRandom::Symmetric() {
  // xorshift64*: small, fast and independent of every other generator in the program
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t r = state_ * 0x2545F4914F6CDD1DULL;
  // The top 53 bits scaled by 2 / 2^53 lie in [0, 2); subtracting 1 shifts them to [-1, 1).
  return static_cast<double>(r >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

void LightningBolt::Displace(int a, int b) {
  if (b - a < 2) return;
  const int m = (a + b) / 2;
  // The reach shrinks with the span: with Wildness 5 the first split of 64 points, (0, 63),
  // reaches 5 * 63 / 128, about 2.46.
  const float reach = Wildness * static_cast<float>(b - a) / 128.0f;
  const glm::vec2 mean = (offsets_[a] + offsets_[b]) * 0.5f;
  offsets_[m] =
      mean + glm::vec2(static_cast<float>(random_.Symmetric()), static_cast<float>(random_.Symmetric())) * reach;
  Displace(a, m);
  Displace(m, b);
}

void LightningBolt::Reshape() {
  if (Paused) return;
  const int n = Maxpoints < 2 ? 2 : Maxpoints;
  offsets_.assign(static_cast<size_t>(n), glm::vec2(0.0f));
  // Neither end is displaced or jittered, so the bolt keeps its first point on the origin.
  Displace(0, n - 1);
  for (int i = 1; i < n - 1; ++i) {
    offsets_[i] +=
        glm::vec2(static_cast<float>(random_.Symmetric()), static_cast<float>(random_.Symmetric())) * (Vibrate * 0.5f);
  }
  // Two directions across the axis, perpendicular to it and to each other.
  const glm::vec3 axis(Target);
  const float length = glm::length(axis);
  const glm::vec3 along = length > 0.0f ? axis / length : glm::vec3(0, 1, 0);
  // Crossing with a helper almost parallel to the axis would give a near-zero vector, so a
  // vertical axis uses the x axis instead.
  const glm::vec3 helper = std::fabs(along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 side1 = glm::normalize(glm::cross(along, helper));
  const glm::vec3 side2 = glm::cross(along, side1);
  points_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Point i lies at i / n along the axis, so the last point stops one step short of Target.
    const glm::vec3 onAxis = axis * (static_cast<float>(i) / static_cast<float>(n));
    points_[i] = onAxis + side1 * offsets_[i].x + side2 * offsets_[i].y;
  }
}

}  // namespace zarven::scene
