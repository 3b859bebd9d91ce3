#pragma once
// A camera: perspective or orthographic projection of the scene onto the screen.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 40.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 5000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  bool isMain = true;

  // The first active main camera of the current scene.
  static Camera* main();

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // Screen pixels (origin bottom-left) and, in z, the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
