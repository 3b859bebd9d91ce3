#include "app/scene/GameApp.h"

#include "app/scene/GameScene.h"
#include "common/Messenger.h"
#include "engine/Time.h"
#include "engine/ui/UiInput.h"

GameApp::GameApp() = default;
GameApp::~GameApp() {
  if (scene_) Quit();
}

void GameApp::Launch() {
  if (scene_) return;
  Messenger::Cleanup();
  engine::UiInput::Reset();
  scene_ = std::make_unique<engine::Scene>();
  engine::Scene::SetCurrent(scene_.get());
  BuildGameScene(*scene_);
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
