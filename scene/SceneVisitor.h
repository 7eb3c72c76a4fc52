#pragma once
#include "scene/SceneObjects.h"

namespace zarven::scene {

// Double dispatch over the kinds of scene object, for the renderer and the pick query.
// Every Visit does nothing unless overridden.
class SceneVisitor {
 public:
  virtual ~SceneVisitor() = default;
  virtual void Visit(TGLBaseSceneObject&) {}
  virtual void Visit(TGLCustomSceneObject&) {}
  virtual void Visit(TDummyCube&) {}
  virtual void Visit(TSkyDome&) {}
  virtual void Visit(TFreeForm&) {}
  virtual void Visit(TGLProxyObject&) {}
  virtual void Visit(TSphere&) {}
  virtual void Visit(TGLCamera&) {}
  virtual void Visit(TGLLightSource&) {}
  virtual void Visit(TTerrainRenderer&) {}
  virtual void Visit(THUDText&) {}
};

}  // namespace zarven::scene
