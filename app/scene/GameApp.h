#pragma once
// The composition root shared by every front-end: builds the one game scene on launch and
// advances it with the one frame function. Front-ends own the devices (window, audio, store)
// and call Launch / Frame / Pause / Resume / Quit.
#include <memory>
#include <string>

#include "core/GameContent.h"
#include "engine/Scene.h"

class GameApp {
 public:
  GameApp();
  ~GameApp();

  // Load the content and build the game scene (the store, clock and devices are installed
  // already). False with *error naming the file and the fault when the content is unusable.
  bool Launch(std::string* error = nullptr);
  bool launched() const { return scene_ != nullptr; }
  // The one frame function: input has been delivered; advance `dt` real seconds.
  void Frame(float dt);
  void Pause();
  void Resume();
  // Quit notifications, then the scene is torn down.
  void Quit();
  engine::Scene* scene() const { return scene_.get(); }

 private:
  GameContent content_;
  std::unique_ptr<engine::Scene> scene_;
};
