#pragma once
// The composition root shared by every front-end: builds the one game scene on launch and
// advances it with the one frame function. Front-ends own the devices (window, audio, store)
// and call Launch / Frame / Pause / Resume / Quit.
#include <memory>
#include <string>

#include "core/GameContent.h"
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"

class GameApp {
 public:
  GameApp();
  ~GameApp();

  // Load the content and build the game scene (the store, clock and devices are installed
  // already). False with *error naming the file and the fault when the content is unusable.
  bool Launch(std::string* error = nullptr);
  // Build another scene instead of the game (the UI gallery), on the same frame function.
  using SceneBuilder = void (*)(engine::Scene& scene);
  bool LaunchScene(SceneBuilder build);
  bool launched() const { return scene_ != nullptr; }
  // A stall longer than this (a dragged window, a debugger, a background tab) moves game time
  // by this much only; real time still moves by all of it.
  static constexpr float kMaxFrameSeconds = 0.1f;

  // The one frame function of the real-time front-ends (window, page): input has been
  // delivered; `realDt` real seconds have passed. Sets the screen size, steps the scene with
  // the frame-time cap, updates the sound device and draws through `renderer`.
  void Frame(float realDt, int screenWidth, int screenHeight, engine::SceneRenderer& renderer);
  // The headless frame: a fixed step, taken whole (the run asked for exactly this much time),
  // on the screen size already set, drawing nothing.
  void Frame(float dt);

  // One press at the centre of the play area, through the same hit test as a finger there:
  // Space on the keyboard and the driver's `tap`. Not tapped when something covers the centre
  // (coveredBy names it: a popup, or a button over the play area).
  struct TapResult {
    bool tapped = false;
    std::string coveredBy;
  };
  TapResult TapPlayArea();
  void Pause();
  void Resume();
  // Quit notifications, then the scene is torn down.
  void Quit();
  engine::Scene* scene() const { return scene_.get(); }

 private:
  void NewScene();
  // After a frame in which a save code was imported: quit and launch again on the new save.
  bool RestartAfterImport();

  GameContent content_;
  std::unique_ptr<engine::Scene> scene_;
};
