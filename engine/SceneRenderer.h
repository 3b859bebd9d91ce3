#pragma once
// What draws the scene at the end of a frame: the front-end's renderer, handed to the frame
// function. Headless runs draw nothing.
namespace engine {

class Scene;

class SceneRenderer {
 public:
  virtual ~SceneRenderer() = default;
  virtual void Render(Scene& scene, int framebufferWidth, int framebufferHeight) = 0;
};

}  // namespace engine
