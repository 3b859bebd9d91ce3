#pragma once
// Draws the game scene with OpenGL ES 3.0 / WebGL2: the sky, every MeshRenderer lit by one sun,
// then the canvases. The GL context must be current for every call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneRenderer.h"

namespace engine {
class Scene;
}

namespace gl {

struct UiRectPx;

enum class WorldAntiAliasing { None, Multisample, EdgeSmoothing };

class Renderer final : public engine::SceneRenderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Starts loading the font ("fonts/Comfortaa-Bold.ttf" from the game's resources) and painting
  // the sprites on a thread of its own: the part of Init that needs no GL context, done while
  // the window opens. Optional (Init does it otherwise); no thread on the web.
  void StartPreparing();
  // Builds the GL programs, then takes the font and the sprites (loading and painting them now
  // unless StartPreparing did) onto the GPU. On failure *error says what is missing.
  // Logs nothing, so that it may run on another thread holding the context (the first Render
  // reports a GL error it left).
  bool Init(std::string* error);
  // Draws once with each program a first frame uses, in the states it uses them, into the current
  // framebuffer (nothing to see, or what the next frame clears): software GL drivers build their
  // code for a program and a state at its first draw, which would otherwise hold up the first
  // frame. Like Init, it may run on another thread while the game launches.
  void WarmUp(int framebufferWidth, int framebufferHeight);
  // How the world's edges (the sky and the meshes; the UI smooths its own) are anti-aliased when
  // the window's framebuffer does not multisample: Multisample draws them into a 4-sample
  // framebuffer resolved into the window's; EdgeSmoothing into a texture copied over by a
  // smoothing pass (much cheaper on software GL). Set before Init (or with the context current).
  void SetWorldAntiAliasing(WorldAntiAliasing mode);
  bool ready() const { return ready_; }
  // One frame into the current framebuffer (sets engine::Screen to its size first).
  void Render(engine::Scene& scene, int framebufferWidth, int framebufferHeight) override;
  // The last rendered frame (read before the buffers are swapped), top row first.
  bool ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height);
  bool ReadPixelsToPng(const std::string& file, std::string* error);

  struct Stats {
    std::size_t meshes = 0, uiQuads = 0;
  };
  Stats lastFrame() const { return stats_; }

 private:
  struct Parts;
  bool BeginWorld(int fbW, int fbH);
  void EndWorld(const std::vector<UiRectPx>& occluders, int fbW, int fbH);
  std::unique_ptr<Parts> parts_;
  bool ready_ = false;
  int width_ = 0, height_ = 0;
  int framesChecked_ = 0;
  Stats stats_;
};

}  // namespace gl
