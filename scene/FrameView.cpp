/*
 * Gathers what a frame's drawers share. The view's fog, lighting and culling flags are copied, and
 * the first shining light is found by a depth-first search of the scene graph. With an active
 * camera, its frustum gives the projection, and a look-at matrix built from its world position,
 * target and up gives the view and the camera's world axes. Without one, the matrices and axes
 * keep their defaults.
 */
#include "scene/FrameView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "scene/GameScene.h"
#include "scene/Projection.h"

namespace zarven::scene {
namespace {

const Light* FindShiningLight(const SceneObject& node) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    const SceneObject& child = *node.ChildAt(i);
    // Each child's subtree is searched before its next sibling, so the first shining light in
    // drawing order wins.
    if (const auto* light = dynamic_cast<const Light*>(&child); light != nullptr && light->Shining) return light;
    // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker): a failed dynamic_cast is no null child
    if (const Light* found = FindShiningLight(child)) return found;
  }
  return nullptr;
}

}  // namespace

FrameView MakeFrameView(const SceneGraph& scene, const ViewSettings& viewer, int width, int height) {
  FrameView f;
  f.width = width;
  f.height = height;
  f.fogOn = viewer.FogEnable;
  f.fog = viewer.FogEnvironment;
  f.lightingOn = viewer.Lighting;
  f.faceCulling = viewer.FaceCulling;
  f.light = FindShiningLight(scene.Objects);
  const Camera* camera = viewer.ActiveCamera;
  if (camera == nullptr) return f;
  const Frustum fr = PerspectiveFor({.width = width, .height = height},
                                    {.focalLength = camera->FocalLength, .depthOfView = camera->DepthOfView});
  f.nearPlane = fr.nearPlane;
  f.farPlane = fr.farPlane;
  f.left = fr.left;
  f.rightEdge = fr.right;
  f.bottom = fr.bottom;
  f.top = fr.top;
  f.projection = fr.Matrix();
  f.eye = camera->AbsolutePosition();
  // Up and Direction are given in the parent's axes; multiplying with w = 0 turns them to world
  // axes and drops the parent's translation.
  const glm::mat4 parent = camera->Parent() != nullptr ? camera->Parent()->AbsoluteMatrix() : glm::mat4(1.0f);
  const glm::vec3 upHint = glm::vec3(parent * glm::vec4(glm::vec3(camera->Up), 0.0f));
  // A target object overrides Direction entirely.
  const glm::vec3 target = camera->TargetObject != nullptr
                               ? camera->TargetObject->AbsolutePosition()
                               : f.eye + glm::vec3(parent * glm::vec4(glm::vec3(camera->Direction), 0.0f));
  f.view = glm::lookAt(f.eye, target, upHint);
  // The rows of the view matrix's rotation are the camera's right, up and backward axes in world
  // terms, so forward is the negated third row.
  f.right = glm::vec3(f.view[0][0], f.view[1][0], f.view[2][0]);
  f.up = glm::vec3(f.view[0][1], f.view[1][1], f.view[2][1]);
  f.forward = -glm::vec3(f.view[0][2], f.view[1][2], f.view[2][2]);
  return f;
}

}  // namespace zarven::scene
