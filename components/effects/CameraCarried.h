#pragma once
// Keeps the particles of the system on its object where they are in the view while the camera
// moves: each late update, after the camera has been placed, every particle keeps its place in
// the camera's view and its size on the screen, and rides at the depth given (a camera backing
// off a shrinking figure takes them along instead of leaving them far behind). The target
// object, if any, is put on a screen point at that depth, so effects steering particles to it
// steer them to that point of the screen.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class CameraCarried : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;            // empty: the main camera
  std::function<float()> depthProvider;       // distance in front of the camera the particles ride at
  engine::Ref<engine::Object> target;         // put on targetScreen at that depth every late update
  std::function<glm::vec2()> targetScreen;    // pixels, origin bottom-left

  // The world point seen at a screen point (pixels, origin bottom-left) at a distance in front.
  static glm::vec3 ScreenToWorldAt(const engine::Camera& cam, glm::vec2 screen, float depth);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Camera* Cam() const;
  bool have_ = false;
  glm::mat4 lastView_{1.0f};
  float lastDepth_ = 1.0f;
};
