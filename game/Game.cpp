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

namespace zarven::game {

Game::Game(GameServices services) : services_(std::move(services)) {
  // The frame clock: every tick lets the lightning effect reshape its bolt, then runs the
  // game's frame.
  frameClock.onEffects = [this](double, double) { lightning.Reshape(); };
  frameClock.onFrame = [this](double deltaTime, double newTime) { OnFrame(deltaTime, newTime); };
}

Game::~Game() { Stop(); }

void Game::Start() {
  const std::vector<StartupStep> steps = {
      {"height source cache", [this] { heights.MaxPoolSize = 8388608; }},
      {"terrain.bmp", [this] { heights.HeightMap.LoadFromFile("terrain.bmp"); }},
      {"snow512.jpg", [this] { materials.Materials.at(0).Material.Texture.Image.LoadFromFile("snow512.jpg"); }},
      {"detailmap.jpg", [this] { materials.Materials.at(1).Material.Texture.Image.LoadFromFile("detailmap.jpg"); }},
      {"texture repeat",
       [this] { terrain->TilesPerTexture = static_cast<float>(256.0 / static_cast<double>(terrain->TileSize)); }},
      {"darkgold_font.bmp", [this] { hudFont.Glyphs.LoadFromFile("darkgold_font.bmp"); }},
      {"enemy master", [this] { SetUpEnemyMaster(*enemyMaster, "killer.3ds"); }},
      {"AddFeinde", [this] { AddEnemyProxies(*squadron, *enemyMaster); }},
      {"OpenAudio", [this] { sound::OpenAudio(services_.media, musicModeNow, musicModePrev); }},
      {"LoadHiscores", [this] { scores::LoadHiscores(hiscores, hiscoreFile); }},
      {"ShowHiscores", [this] { scores::ShowHiscores(hiscores, hiscoreLines); }},
      {"ScaleHudToScreen",
       [this] {
         for (scene::HudText* line : hiscoreLines) ScaleHudToScreen(*line, services_.desktop);
         ScaleHudToScreen(*scoreLine, services_.desktop);
         ScaleHudToScreen(*titleBanner, services_.desktop);
       }},
      {"AskPlayerName", [this] { playerName = services_.askPlayerName(); }},
  };
  RunStartupSteps(steps, services_.errors);
}

void Game::Stop() {
  if (destroyed_) return;
  destroyed_ = true;
  sound::CloseAudio(services_.media);
}

void Game::OnFrame(double deltaTime, double /*newTime*/) {
  sound::PollMusic(services_.media, musicModeNow, musicModePrev);
  if (running) {
    FlyAndSteer(*rig, *camera, steering, deltaTime);
    if (EscapeDown(services_.keys)) {  // the game ends; this frame still runs to its end
      running = false;
      titleBanner->Visible = true;
      escapeLatch = true;
      EndOfGame();
    }
    FollowTerrain(*rig, *camera, *boltEmitter, *terrain);
    EnemyStep(*squadron, *rig, *boltEmitter, lightning, deltaTime);  // the enemy step
  } else if (escapeLatch) {
    if (!EscapeDown(services_.keys)) escapeLatch = false;
  } else if (EscapeDown(services_.keys)) {
    services_.closeMainWindow();
  }
}

void Game::OnSecond() {
  if (!running) return;
  const std::int32_t remaining = RemainingSeconds(services_.ticks.Milliseconds(), startTick);
  scoreLine->Text = ScoreLine(score, remaining);
  if (remaining <= 0) {  // time is up; the last line stays on screen
    running = false;
    titleBanner->Visible = true;
    EndOfGame();
  }
}

void Game::OnMouseDown(int /*button*/, int x, int y) {
  if (!running) {  // any button starts a game, and does nothing else
    running = true;
    titleBanner->Visible = false;
    startTick = services_.ticks.Milliseconds();
    score = 0;
    scores::HideHiscores(hiscoreLines);
    return;
  }
  // A shot: the sound on every press, then the pick, and a live enemy is struck.
  sound::PlayShotSound(services_.media);
  ClassifyPick(scene::PickAt(graph, view, x, y).object, {.pickedProxy = pickedProxy, .pickedObject = pickedObject});
  if (!StrikeIfLive(pickedProxy, *rig, *boltEmitter, lightning, score))
    StrikeIfLive(pickedObject, *rig, *boltEmitter, lightning, score);
}

void Game::OnMouseMove(int x, int /*y*/) { steering = SteeringZone(x, view); }

void Game::EndOfGame() {
  // Every finished game is offered to the table; an entered score is written to the file at
  // once, so that it outlasts the program. The save enters it into the file as it is now
  // (another copy of the game may have saved meanwhile), and the list then shows the table
  // as saved.
  if (!scores::InsertHiscore(hiscores, hiscoreLines, score, playerName) || !saveScores) return;
  unsavedScores.push_back({score, playerName});
  const std::string error = scores::SaveHiscores(hiscores, unsavedScores, hiscoreFile, platform::SystemFileOps(),
                                                 [] { return !platform::EndRequested(); });
  if (error.empty())
    scores::ShowHiscores(hiscores, hiscoreLines);
  else
    services_.errors.ShowError(error);
}

void Game::Paint(int width, int height) {
  if (!renderer_) renderer_ = std::make_unique<render::Renderer>();
  view.Width = width;
  view.Height = height;
  stats_ = renderer_->Render(graph, view, width, height);
}

}  // namespace zarven::game
