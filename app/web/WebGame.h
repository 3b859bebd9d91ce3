#pragma once
// The web front-end: owns the devices of the page (the WebGL2 canvas, WebAudio through OpenAL
// from the player's first gesture on, the localStorage store) and runs the one frame function
// from the browser's animation frames.
// The page hands its input over through the functions in PageApi.cpp as the events arrive, so a
// tap is seen by the next frame and a text field can take the keyboard within the tap itself
// (phones open the on-screen keyboard only then).
#include <string>

#include <glm/glm.hpp>

#include "app/scene/GameApp.h"
#include "platform/gl/Renderer.h"

class ServicePlatforms;
namespace engine {
class DeferredAudioDevice;
}

class WebGame {
 public:
  engine::Scene* scene() const { return app_.scene(); }
  enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };
  enum class Key { Play = 1, Backspace = 2, Enter = 3 };

  static WebGame& Instance();

  // Store, the stand-in for the sound output, WebGL2 context, renderer, then the game. False
  // with *error when the page cannot run the game (no WebGL2, content missing).
  bool Start(std::string* error);
  // The one frame function: input has been delivered; size the canvas, advance the game by
  // the real time since the last frame, draw.
  void Frame();

  // Framebuffer pixels, origin bottom-left.
  void Pointer(PointerPhase phase, glm::vec2 pos);
  // The wheel at a point (framebuffer pixels, origin bottom-left), `notches` down the page.
  void Wheel(glm::vec2 pos, float notches);
  void PressKey(Key key);
  // The text input edited the focused field: remove `backspaces` code points, then type
  // `typed` one code point at a time (a field that takes no more keeps what fits). Returns the
  // field's text afterwards ("" when no field has the focus).
  std::string Edit(int backspaces, const std::string& typed);

  // A gesture of the player reached the page (pointer, touch, key): the sound output opens, the
  // first time, and plays what the game asked for until then.
  void OpenAudio();
  void SetVisible(bool visible);  // page hidden / shown: the game's pause and resume
  void PageHide();                // the page is going away: the game's quit
  void PageShow();                // back from the browser's page cache: launch again

  // The automation driver's interpreter (see README, "Web build").
  std::string Command(const std::string& line);
  int framesPending() const { return framesPending_; }

 private:
  void UpdateCanvasSize();
  // Tells the page where the focused text field is, so its text input can sit over it.
  void SyncTextInput();
  std::string Screenshot(const std::string& file);

  GameApp app_;
  ServicePlatforms* services_ = nullptr;  // the hosted services, made by Start
  engine::DeferredAudioDevice* audio_ = nullptr;  // the process's sound output, made by Start
  gl::Renderer renderer_;
  int fbW_ = 1, fbH_ = 1;
  double cssW_ = 1, cssH_ = 1;
  double lastFrameTime_ = 0;
  int framesPending_ = 0;
  bool started_ = false;
  bool firstFrameDrawn_ = false;
  bool visible_ = true;
};
