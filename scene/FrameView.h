#pragma once
// What every drawer needs to know about the frame being drawn: the camera's matrices and axes,
// the view's size, the fog and the light.
#include <glm/glm.hpp>

#include "scene/View.h"

namespace zarven::scene {

struct FrameView {
  int width = 0, height = 0;
  glm::mat4 projection{1.0f};
  glm::mat4 view{1.0f};
  glm::vec3 eye{0.0f};       // camera position, world
  glm::vec3 right{1, 0, 0};  // camera axes, world
  glm::vec3 up{0, 1, 0};
  glm::vec3 forward{0, 0, -1};
  double nearPlane = 1.0, farPlane = 100.0;
  double left = -1, rightEdge = 1, bottom = -1, top = 1;  // near-plane window

  bool fogOn = false;
  Fog fog;
  bool lightingOn = true;
  bool faceCulling = true;
  const Light* light = nullptr;  // the shining light, if any
};

struct SceneGraph;

// The camera's view of the scene for a view of width x height pixels.
FrameView MakeFrameView(const SceneGraph& scene, const ViewSettings& viewer, int width, int height);

}  // namespace zarven::scene
