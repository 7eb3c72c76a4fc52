#pragma once
#include "scene/SceneObjects.h"

namespace zarven::scene {

// Double dispatch over the kinds of scene object, for the renderer and the pick query.
// Every Visit does nothing unless overridden.
class SceneVisitor {
 public:
  virtual ~SceneVisitor() = default;
  virtual void Visit(SceneObject&) {}
  virtual void Visit(DrawnObject&) {}
  virtual void Visit(GroupNode&) {}
  virtual void Visit(SkyDome&) {}
  virtual void Visit(MeshObject&) {}
  virtual void Visit(ProxyObject&) {}
  virtual void Visit(Sphere&) {}
  virtual void Visit(Camera&) {}
  virtual void Visit(Light&) {}
  virtual void Visit(Terrain&) {}
  virtual void Visit(HudText&) {}
};

}  // namespace zarven::scene
