/*
 * Derives the perspective frustum from a view's pixel size and a camera lens.
 */
#include "scene/Projection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace zarven::scene {

Frustum PerspectiveFor(ViewPixels view, Lens lens, double pixelsPerInch) {
  // At least 1, so an empty view does not divide by zero.
  const double m = std::max(1, std::max(view.width, view.height));
  Frustum f;
  // The longer side of a non-empty view spans 1 unit. For 800 x 600 at 50 mm and 96 ppi, near is
  // 0.472 and right is 0.5, about 93 degrees across.
  f.nearPlane = 2.0 * lens.focalLength * pixelsPerInch / (25.4 * m);
  f.farPlane = f.nearPlane + lens.depthOfView;
  f.right = view.width / (2.0 * m);
  f.left = -f.right;
  f.top = view.height / (2.0 * m);
  f.bottom = -f.top;
  return f;
}

double Frustum::FovAcrossDegrees() const { return 2.0 * std::atan(right / nearPlane) * 180.0 / std::numbers::pi; }
double Frustum::FovUpDegrees() const { return 2.0 * std::atan(top / nearPlane) * 180.0 / std::numbers::pi; }

glm::mat4 Frustum::Matrix() const {
  return glm::frustum(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                      static_cast<float>(top), static_cast<float>(nearPlane), static_cast<float>(farPlane));
}

}  // namespace zarven::scene
