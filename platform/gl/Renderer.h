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
  bool Init(std::string* error);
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
  std::unique_ptr<Parts> parts_;
  bool ready_ = false;
  int width_ = 0, height_ = 0;
  int framesChecked_ = 0;
  Stats stats_;
};

}  // namespace gl
