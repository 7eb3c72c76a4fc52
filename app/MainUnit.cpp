/*
 * TForm1 wires its frame clock to the lightning effect and the frame handler. FormCreate runs a
 * named list of startup steps through RunStartupSteps, which reports failures to services_.errors.
 * Paint renders the scene into the viewer at the size given, making the renderer on first use.
 * FormDestroy runs its body only once, whether it is called directly or from the destructor.
 */
#include "app/MainUnit.h"

#include <vector>

#include "app/HudLayout.h"
#include "app/StartupSequence.h"
#include "game/Squadron.h"
#include "scene/Renderer.h"

namespace zarven::app {

TForm1::TForm1(FormServices services) : services_(std::move(services)) {
  // The frame clock: every tick lets the lightning effect reshape its bolt, then calls the
  // frame handler.
  GLCadencer1.OnManagersProgress = [this](double, double) { GLThorFXManager1.DoProgress(); };
  // Each frame's delta and time are passed on to GLCadencer1Progress.
  GLCadencer1.OnProgress = [this](double deltaTime, double newTime) { GLCadencer1Progress(deltaTime, newTime); };
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
  // Each step pairs a name with the work it does.
  const std::vector<StartupStep> steps = {
      {"height source cache", [this] { GLBitmapHDS1.MaxPoolSize = 8388608; }},
      {"terrain.bmp", [] {}},
      {"snow512.jpg", [] {}},
      {"detailmap.jpg", [] {}},
      {"texture repeat",
       [this] {
         // Computed in double, then narrowed: a TileSize of 16 gives 256 / 16 = 16.0 texture
         // repeats.
         TerrainRenderer1->TilesPerTexture =
             static_cast<float>(256.0 / static_cast<double>(TerrainRenderer1->TileSize));
       }},
      {"darkgold_font.bmp", [this] { BitmapFont1.Glyphs.LoadFromFile("darkgold_font.bmp"); }},
      {"enemy master", [this] { game::SetUpMaster(*Feind, "killer.3ds"); }},
      {"AddFeinde", [this] { game::AddFeinde(*DummyCube2, *Feind); }},
      {"OpenAudio", [] {}},
      {"LoadHiscores", [] {}},
      {"ShowHiscores", [] {}},
      {"ScaleHudToScreen",
       [this] {
         // Every hiscore line and both HUD texts are scaled to services_.desktop.
         for (scene::THUDText* line : HiscoreLines()) ScaleHudToScreen(*line, services_.desktop);
         ScaleHudToScreen(*HUDText1, services_.desktop);
         ScaleHudToScreen(*HUDText2, services_.desktop);
       }},
      {"AskPlayerName", [] {}},
  };
  RunStartupSteps(steps, services_.errors);
}

void TForm1::FormDestroy() {
  // The destroyed_ flag makes a second call return at once.
  if (destroyed_) return;
  destroyed_ = true;
}

void TForm1::GLCadencer1Progress(double /*deltaTime*/, double /*newTime*/) {}

void TForm1::Timer1Timer() {}

void TForm1::GLSceneViewer1MouseDown(int /*button*/, int /*x*/, int /*y*/) {}

void TForm1::GLSceneViewer1MouseMove(int /*x*/, int /*y*/) {}

void TForm1::Paint(int width, int height) {
  // Made lazily at the first paint.
  if (!renderer_) renderer_ = std::make_unique<scene::Renderer>();
  GLSceneViewer1.Width = width;
  GLSceneViewer1.Height = height;
  stats_ = renderer_->Render(GLScene1, GLSceneViewer1, width, height);
}

}  // namespace zarven::app
