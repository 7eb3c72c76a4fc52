#pragma once
// The camera's perspective: the near plane from the focal length and the screen's logical
// resolution, the near-plane window from the view's size, the far plane at near + depth of view.
#include <glm/glm.hpp>

namespace zarven::scene {

// Logical pixels per inch of an unscaled desktop. The physical resolution that X reports is
// not used: the view must look the same on every screen of the same pixel size.
constexpr double kLogicalPixelsPerInch = 96.0;

struct Frustum {
  double nearPlane = 0, farPlane = 0;
  double left = 0, right = 0, bottom = 0, top = 0;  // the window on the near plane
  double FovAcrossDegrees() const;
  double FovUpDegrees() const;
  glm::mat4 Matrix() const;
};

Frustum PerspectiveFor(int width, int height, float focalLength, float depthOfView,
                       double pixelsPerInch = kLogicalPixelsPerInch);

}  // namespace zarven::scene
