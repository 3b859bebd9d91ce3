#include "app/scene/GameApp.h"

#include "app/scene/GameScene.h"
#include "common/Messenger.h"
#include "engine/Input.h"
#include "engine/Log.h"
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
  Messenger::Cleanup();
  engine::UiInput::Reset();
  engine::Input::Reset();
  scene_ = std::make_unique<engine::Scene>();
  engine::Scene::SetCurrent(scene_.get());
  BuildGameScene(*scene_, content_);
  return true;
}

void GameApp::Frame(float dt) {
  if (scene_) scene_->Step(dt);
}

void GameApp::Pause() {
  if (scene_) scene_->NotifyLifecycle("pause");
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
}
