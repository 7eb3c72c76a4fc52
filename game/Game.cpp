#include "game/Game.h"

#include <vector>

#include "game/GameClock.h"
#include "game/HudScaling.h"
#include "game/Shooting.h"
#include "game/Squadron.h"
#include "game/StartupSteps.h"
#include "platform/Signals.h"
#include "scene/PickQuery.h"
#include "sound/GameAudio.h"

namespace zarven::game {

Game::Game(GameServices services, ScoreFile scoreFile)
    : services_(std::move(services)), scoreFile_(std::move(scoreFile)) {
  secondTimer_.Interval = 1000;
  for (scene::HudText* line : scene_.hiscoreLines) hudLayout_.Keep(*line);
  hudLayout_.Keep(*scene_.scoreLine);
  hudLayout_.Keep(*scene_.titleBanner);
  for (scene::HudText* line : scene_.pauseNotice) hudLayout_.Keep(*line);
}

Game::~Game() { Stop(); }

void Game::Start() {
  scene::GameScene& s = scene_;
  const std::vector<StartupStep> steps = {
      {"height source cache", [&s] { s.heights.MaxPoolSize = 8388608; }},
      {"terrain.bmp", [&s] { s.heights.HeightMap.LoadFromFile("terrain.bmp"); }},
      {"snow512.jpg", [&s] { s.materials.Materials.at(0).Material.Texture.Image.LoadFromFile("snow512.jpg"); }},
      {"detailmap.jpg", [&s] { s.materials.Materials.at(1).Material.Texture.Image.LoadFromFile("detailmap.jpg"); }},
      {"texture repeat",
       [&s] { s.terrain->TilesPerTexture = static_cast<float>(256.0 / static_cast<double>(s.terrain->TileSize)); }},
      {"darkgold_font.bmp", [&s] { s.hudFont.Glyphs.LoadFromFile("darkgold_font.bmp"); }},
      {"enemy master", [&s] { SetUpEnemyMaster(*s.enemyMaster, "killer.3ds"); }},
      {"enemy proxies", [&s] { AddEnemyProxies(*s.squadron, *s.enemyMaster); }},
      {"music and shot sound", [this] { sound::OpenAudio(services_.media, musicModeNow_, musicModePrev_, !muted_); }},
      {"high scores", [this] { scores::LoadHiscores(hiscores_, scoreFile_.path); }},
      {"high-score list", [this] { ShowHiscores(); }},
      {"head-up layout", [this] { LayOutHud(); }},
      {"player's name", [this] { playerName_ = services_.askPlayerName(); }},
  };
  RunStartupSteps(steps, services_.errors);
}

void Game::Stop() {
  if (stopped_) return;
  stopped_ = true;
  sound::CloseAudio(services_.media);
}

void Game::Tick(double counterSeconds) {
  const FrameClock::Tick tick = frameClock_.At(counterSeconds);
  if (!paused_) scene_.lightning.Reshape();
  OnFrame(tick.deltaTime, tick.newTime);
}

void Game::OnFrame(double deltaTime, double /*newTime*/) {
  scene::GameScene& s = scene_;
  if (paused_) {  // everything stands still; only Escape, which still ends the game
    if (EscapeDown(services_.keys)) {
      Resume();
      EndByEscape();
    }
    return;
  }
  sound::PollMusic(services_.media, musicModeNow_, musicModePrev_);
  if (running_) {
    FlyAndSteer(*s.rig, *s.camera, steering_, deltaTime);
    if (EscapeDown(services_.keys)) EndByEscape();  // this frame still runs to its end
    FollowTerrain(*s.rig, *s.camera, *s.boltEmitter, *s.terrain);
    EnemyStep(*s.squadron, *s.rig, *s.boltEmitter, s.lightning, deltaTime);
  } else if (escapeLatch_) {
    if (!EscapeDown(services_.keys)) escapeLatch_ = false;
  } else if (EscapeDown(services_.keys)) {
    services_.closeWindow();
  }
}

void Game::OnSecond() {
  if (!running_ || paused_) return;
  const std::int32_t remaining = RemainingSeconds(services_.ticks.Milliseconds(), startTick_);
  scene_.scoreLine->Text = ScoreLine(score_, remaining);
  if (remaining <= 0) {  // time is up; the last line stays on screen
    running_ = false;
    scene_.titleBanner->Visible = true;
    EndOfGame();
  }
}

void Game::OnMouseDown(int /*button*/, int x, int y) {
  scene::GameScene& s = scene_;
  if (paused_) {  // the click that resumes does nothing else
    Resume();
    return;
  }
  if (!running_) {  // any button starts a game, and does nothing else
    running_ = true;
    s.titleBanner->Visible = false;
    startTick_ = services_.ticks.Milliseconds();
    score_ = 0;
    HideHiscores();
    return;
  }
  // A shot: the sound on every press, then the pick, and a live enemy is struck.
  sound::PlayShotSound(services_.media);
  ClassifyPick(scene::PickAt(s.graph, s.view, x, y).object,
               {.pickedProxy = pickedProxy_, .pickedObject = pickedObject_});
  if (!StrikeIfLive(pickedProxy_, *s.rig, *s.boltEmitter, s.lightning, score_))
    StrikeIfLive(pickedObject_, *s.rig, *s.boltEmitter, s.lightning, score_);
}

void Game::OnMouseMove(int x, int /*y*/) { steering_ = SteeringZone(x, scene_.view); }

void Game::TogglePause() {
  if (paused_)
    Resume();
  else if (running_)
    Pause();
}

void Game::OnFocusLost() {
  if (running_ && !paused_) Pause();
}

void Game::Pause() {
  paused_ = true;
  pauseTick_ = services_.ticks.Milliseconds();
  // The score line shows the time left as the pause begins, not as the last second's tick saw it.
  scene_.scoreLine->Text = ScoreLine(score_, RemainingSeconds(pauseTick_, startTick_));
  for (scene::HudText* line : scene_.pauseNotice) line->Visible = true;
  sound::PauseMusic(services_.media);
}

void Game::Resume() {
  paused_ = false;
  // The game's clock did not run while paused: it goes on with the time it had left.
  startTick_ += services_.ticks.Milliseconds() - pauseTick_;
  for (scene::HudText* line : scene_.pauseNotice) line->Visible = false;
  sound::ResumeMusic(services_.media);
}

void Game::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  // Before start-up has opened the devices the commands find none; opening applies it then.
  sound::SetSoundOn(services_.media, !muted);
}

void Game::LayOutHud() { hudLayout_.LayOut(services_.desktop); }

void Game::EndByEscape() {
  running_ = false;
  scene_.titleBanner->Visible = true;
  escapeLatch_ = true;
  EndOfGame();
}

void Game::EndOfGame() {
  // Every finished game is offered to the table, and the list shows it. An entered score is
  // written to the file at once, so that it outlasts the program. The save enters it into
  // the file as it is now (another copy of the game may have saved meanwhile), and the list
  // then shows the table as saved.
  const bool entered = scores::EnterHiscore(hiscores_, score_, playerName_);
  ShowHiscores();
  if (!entered || !scoreFile_.canSave) return;
  unsavedScores_.push_back({score_, playerName_});
  const scores::SaveResult save = scores::SaveHiscores(
      hiscores_, unsavedScores_, scoreFile_.path, platform::SystemFileOps(), [] { return !platform::EndRequested(); });
  if (save.saved)
    ShowHiscores();
  else
    services_.errors.ShowError(save.message);
}

void Game::ShowHiscores() {
  const auto lines = scores::HiscoreList(hiscores_);
  for (std::size_t i = 0; i < lines.size(); ++i) scene_.hiscoreLines[i]->Text = lines[i];
}

void Game::HideHiscores() {
  for (scene::HudText* line : scene_.hiscoreLines) line->Text.clear();
}

}  // namespace zarven::game
