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

// A view's size in pixels.
struct ViewPixels {
  int width = 0, height = 0;
};

// A camera's FocalLength and DepthOfView.
struct Lens {
  float focalLength = 0, depthOfView = 0;
};

// Callers name the fields, so that width and height, or the two lengths, cannot trade places:
// PerspectiveFor({.width = w, .height = h}, {.focalLength = 50, .depthOfView = 500}).
Frustum PerspectiveFor(ViewPixels view, Lens lens, double pixelsPerInch = kLogicalPixelsPerInch);

}  // namespace zarven::scene
