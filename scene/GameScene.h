#pragma once
// The main window's description: every scene object and component of the game, under its own
// name, with every static setting. This is the one place those settings live; code changes
// only what the game's rules say it changes.
#include <array>
#include <memory>

#include "platform/Timer.h"
#include "scene/Bolt.h"
#include "scene/SceneObjects.h"
#include "scene/View.h"

namespace zarven::scene {

struct TGLScene {
  TGLSceneRoot Objects;  // the root; its children are drawn in order, each before its own children
};

class TForm1Components {
 public:
  TForm1Components();
  virtual ~TForm1Components() = default;
  TForm1Components(const TForm1Components&) = delete;
  TForm1Components& operator=(const TForm1Components&) = delete;

  // Components outside the scene graph (owned here, created with the window).
  TGLScene GLScene1;
  TGLSceneViewer GLSceneViewer1;
  TGLBitmapHDS GLBitmapHDS1;
  TGLMaterialLibrary GLMaterialLibrary1;
  TBitmapFont BitmapFont1;
  TGLThorFXManager GLThorFXManager1;
  TGLCadencer GLCadencer1;
  platform::Timer Timer1;

  // Scene objects, in scene-graph order (owned by their parents in GLScene1).
  TSkyDome* SkyDome1 = nullptr;
  TDummyCube* DummyCube2 = nullptr;
  TFreeForm* Feind = nullptr;
  TDummyCube* DummyCube1 = nullptr;
  TSphere* Sphere1 = nullptr;
  TGLCamera* GLCamera1 = nullptr;
  TTerrainRenderer* TerrainRenderer1 = nullptr;
  TGLLightSource* GLLightSource1 = nullptr;
  THUDText* HUDText1 = nullptr;
  THUDText* HUDText2 = nullptr;
  THUDText* hiscore1 = nullptr;
  THUDText* hiscore2 = nullptr;
  THUDText* hiscore3 = nullptr;
  THUDText* hiscore4 = nullptr;
  THUDText* hiscore5 = nullptr;
  THUDText* hiscore6 = nullptr;
  THUDText* hiscore7 = nullptr;
  THUDText* hiscore8 = nullptr;
  THUDText* hiscore9 = nullptr;

  // hiscore1 to hiscore9 in rank order.
  std::array<THUDText*, 9> HiscoreLines() const;

 private:
  // The description in three parts, in this order.
  void DescribeComponents();  // outside the scene graph
  void DescribeSceneGraph();  // every object, in drawing order
  void DescribeView();        // GLSceneViewer1
};

}  // namespace zarven::scene
