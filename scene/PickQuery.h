#pragma once
// The view's pick query: which visible object is drawn nearest the camera within the 2 x 2
// pixel square centred on a pointer position. Rays through the square are cast against what
// the renderer draws (the sky dome where it is drawn, the terrain surface, the meshes and the
// sphere with their back faces culled, the head-up texts' glyph quads), so a click costs a few
// hundred microseconds and no GL work.
#include "scene/FrameView.h"
#include "scene/GameScene.h"

namespace zarven::scene {

struct PickHit {
  SceneObject* object = nullptr;
  double depth = 0.0;  // eye-plane distance from the camera
};

// `x` and `y` are pixels of the view's client area, y from the top; the view's size is the
// viewer's Width and Height.
PickHit PickAt(SceneGraph& scene, const ViewSettings& viewer, int x, int y);

}  // namespace zarven::scene
