#include "app/scene/GameApp.h"

#include "app/scene/GameScene.h"
#include "common/Messenger.h"
#include "components/audio/ClipSynth.h"
#include "core/SaveTransfer.h"
#include "services/ServiceLaunch.h"
#include "engine/AudioDevice.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

GameApp::GameApp() = default;
GameApp::~GameApp() {
  if (scene_) Quit();
}

bool GameApp::Launch(std::string* error) {
  if (scene_) return true;
  std::string why;
  if (!GameContent::Load(&content_, &why)) {
    engine::Log::Error("cannot start: " + why);
    if (error) *error = why;
    return false;
  }
  NewScene();
  BuildGameScene(*scene_, content_);
  return true;
}

bool GameApp::LaunchScene(SceneBuilder build) {
  if (scene_) Quit();
  NewScene();
  build(*scene_);
  return true;
}

void GameApp::NewScene() {
  // Nothing of the last launch may reach the new scene: listeners, service state, held input.
  Messenger::Cleanup();
  ServiceLaunch::Reset();
  engine::UiInput::Reset();
  engine::Input::Reset();
  scene_ = std::make_unique<engine::Scene>();
  engine::Scene::SetCurrent(scene_.get());
}

void GameApp::Frame(float realDt, int screenWidth, int screenHeight, engine::SceneRenderer& renderer) {
  if (!scene_) return;
  engine::Screen::SetSize(screenWidth, screenHeight);
  scene_->Step(realDt, kMaxFrameSeconds);
  engine::Audio::Device().Update(realDt);
  ClipSynth::MakePending();  // only where no worker thread makes the clips
  // A new scene is drawn once its objects have started: its first step takes no time.
  if (RestartAfterImport() && scene_) scene_->Step(0.0f, kMaxFrameSeconds);
  if (scene_) renderer.Render(*scene_, screenWidth, screenHeight);
}

void GameApp::Frame(float dt) {
  if (!scene_) return;
  scene_->Step(dt);
  engine::Audio::Device().Update(dt);
  RestartAfterImport();
}

bool GameApp::RestartAfterImport() {
  // An imported save replaced the stored one: the game starts again on it, as at a launch.
  if (!SaveTransfer::TakeRestartRequest()) return false;
  Quit();
  Launch();
  return true;
}

GameApp::TapResult GameApp::TapPlayArea() {
  TapResult r;
  if (!scene_) return r;
  engine::Object* area = scene_->Find("PlayArea");
  auto* rect = area ? area->GetComponent<engine::RectTransform>() : nullptr;
  auto* button = area ? area->GetComponent<engine::Button>() : nullptr;
  if (!rect || !button) return r;
  const engine::UiRect world = rect->WorldRect();
  const glm::vec2 centre = (world.min + 0.5f * world.size) * engine::Canvas::ScaleFactor();
  engine::Object* hit = engine::UiInput::HitTest(*scene_, centre);
  engine::Object* control = engine::UiInput::ControlOf(hit);
  if (control != area) {
    // Name what a player would see in the way: the control, or the screen (a popup) holding
    // the element that took the press.
    engine::Object* named = control;
    if (!named && hit) {
      named = hit;
      while (named->parent() && named->parent()->parent()) named = named->parent();
    }
    r.coveredBy = named ? named->name : "nothing";
    return r;
  }
  if (!button->interactable || !button->isActiveAndEnabled()) {
    r.coveredBy = "nothing (the play area is not taking presses)";
    return r;
  }
  // A finger there also puts the pointer down for this frame (the duel's tap to start reads it).
  engine::Input::PointerPressed(centre);
  engine::Input::PointerReleased(centre);
  button->Press();
  button->Click();
  r.tapped = true;
  return r;
}

void GameApp::Pause() {
  if (scene_) scene_->NotifyLifecycle("pause");
  engine::Prefs::Flush();  // a paused game may be ended without a word: the save is on disk first
}

void GameApp::Resume() {
  if (scene_) scene_->NotifyLifecycle("resume");
}

void GameApp::Quit() {
  if (!scene_) return;
  scene_->NotifyLifecycle("quit");
  scene_.reset();
  engine::Scene::SetCurrent(nullptr);
  Messenger::Cleanup();
  engine::Prefs::Flush();
}
