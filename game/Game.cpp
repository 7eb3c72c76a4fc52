#include "game/Game.h"

#include <vector>

#include "game/Flight.h"
#include "game/GameClock.h"
#include "game/HudScaling.h"
#include "game/Shooting.h"
#include "game/Squadron.h"
#include "game/StartupSteps.h"
#include "platform/Signals.h"
#include "render/Renderer.h"
#include "scene/PickQuery.h"
#include "scores/HiscoreFile.h"
#include "sound/GameAudio.h"

namespace zarven::app {

TForm1::TForm1(FormServices services) : services_(std::move(services)) {
  // The frame clock: every tick lets the lightning effect reshape its bolt, then calls the
  // frame handler.
  GLCadencer1.OnManagersProgress = [this](double, double) { GLThorFXManager1.DoProgress(); };
  GLCadencer1.OnProgress = [this](double deltaTime, double newTime) { GLCadencer1Progress(deltaTime, newTime); };
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
  const std::vector<StartupStep> steps = {
      {"height source cache", [this] { GLBitmapHDS1.MaxPoolSize = 8388608; }},
      {"terrain.bmp", [this] { GLBitmapHDS1.Picture.LoadFromFile("terrain.bmp"); }},
      {"snow512.jpg",
       [this] { GLMaterialLibrary1.Materials.at(0).Material.Texture.Image.LoadFromFile("snow512.jpg"); }},
      {"detailmap.jpg",
       [this] { GLMaterialLibrary1.Materials.at(1).Material.Texture.Image.LoadFromFile("detailmap.jpg"); }},
      {"texture repeat",
       [this] {
         TerrainRenderer1->TilesPerTexture =
             static_cast<float>(256.0 / static_cast<double>(TerrainRenderer1->TileSize));
       }},
      {"darkgold_font.bmp", [this] { BitmapFont1.Glyphs.LoadFromFile("darkgold_font.bmp"); }},
      {"enemy master", [this] { game::SetUpMaster(*Feind, "killer.3ds"); }},
      {"AddFeinde", [this] { game::AddFeinde(*DummyCube2, *Feind); }},
      {"OpenAudio", [this] { audio::OpenAudio(services_.media, MusicModeNow, MusicModePrev); }},
      {"LoadHiscores", [this] { scores::LoadHiscores(Hiscores, HiscoreFileName); }},
      {"ShowHiscores", [this] { scores::ShowHiscores(Hiscores, HiscoreLines()); }},
      {"ScaleHudToScreen",
       [this] {
         for (scene::THUDText* line : HiscoreLines()) ScaleHudToScreen(*line, services_.desktop);
         ScaleHudToScreen(*HUDText1, services_.desktop);
         ScaleHudToScreen(*HUDText2, services_.desktop);
       }},
      {"AskPlayerName", [this] { PlayerName = services_.askPlayerName(); }},
  };
  RunStartupSteps(steps, services_.errors);
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  audio::CloseAudio(services_.media);
}

void TForm1::GLCadencer1Progress(double deltaTime, double /*newTime*/) {
  audio::PollMusic(services_.media, MusicModeNow, MusicModePrev);
  if (Running) {
    game::FlyAndSteer(*DummyCube1, *GLCamera1, TurnMode, deltaTime);
    if (game::EscapeDown(services_.keys)) {  // the game ends; this frame still runs to its end
      Running = false;
      HUDText2->Visible = true;
      EscLatch = true;
      EndOfGame();
    }
    game::FollowTerrain(*DummyCube1, *GLCamera1, *Sphere1, *TerrainRenderer1);
    game::EnemyStep(*DummyCube2, *DummyCube1, *Sphere1, GLThorFXManager1, deltaTime);  // the enemy step
  } else if (EscLatch) {
    if (!game::EscapeDown(services_.keys)) EscLatch = false;
  } else if (game::EscapeDown(services_.keys)) {
    services_.closeMainWindow();
  }
}

void TForm1::Timer1Timer() {
  if (!Running) return;
  const std::int32_t remaining = game::RemainingSeconds(services_.ticks.GetTickCount(), StartTick);
  HUDText1->Text = game::ScoreLine(Score, remaining);
  if (remaining <= 0) {  // time is up; the last line stays on screen
    Running = false;
    HUDText2->Visible = true;
    EndOfGame();
  }
}

void TForm1::GLSceneViewer1MouseDown(int /*button*/, int x, int y) {
  if (!Running) {  // any button starts a game, and does nothing else
    Running = true;
    HUDText2->Visible = false;
    StartTick = services_.ticks.GetTickCount();
    Score = 0;
    scores::HideHiscores(HiscoreLines());
    return;
  }
  // A shot: the sound on every press, then the pick, and a live enemy is struck.
  audio::PlayShotSound(services_.media);
  game::ClassifyPick(scene::PickAt(GLScene1, GLSceneViewer1, x, y).object,
                     {.PickedProxy = PickedProxy, .PickedObject = PickedObject});
  if (!game::StrikeIfLive(PickedProxy, *DummyCube1, *Sphere1, GLThorFXManager1, Score))
    game::StrikeIfLive(PickedObject, *DummyCube1, *Sphere1, GLThorFXManager1, Score);
}

void TForm1::GLSceneViewer1MouseMove(int x, int /*y*/) { TurnMode = game::SteeringZone(x, GLSceneViewer1); }

void TForm1::EndOfGame() {
  // Every finished game is offered to the table; an entered score is written to the file at
  // once, so that it outlasts the program. The save enters it into the file as it is now
  // (another copy of the game may have saved meanwhile), and the list then shows the table
  // as saved.
  if (!scores::InsertHiscore(Hiscores, HiscoreLines(), Score, PlayerName) || !SaveScores) return;
  UnsavedScores.push_back({Score, PlayerName});
  const std::string error = scores::SaveHiscores(Hiscores, UnsavedScores, HiscoreFileName, scores::SystemFileOps(),
                                                 [] { return !platform::EndRequested(); });
  if (error.empty())
    scores::ShowHiscores(Hiscores, HiscoreLines());
  else
    services_.errors.ShowError(error);
}

void TForm1::Paint(int width, int height) {
  if (!renderer_) renderer_ = std::make_unique<scene::Renderer>();
  GLSceneViewer1.Width = width;
  GLSceneViewer1.Height = height;
  stats_ = renderer_->Render(GLScene1, GLSceneViewer1, width, height);
}

}  // namespace zarven::app
