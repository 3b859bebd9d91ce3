/*
 * Lists cameras while they are enabled and turns world points into screen positions. main() picks
 * from that list, and WorldToScreenPoint chains the view and projection matrices before scaling to
 * pixels. The screen size is read on each call, so a resize counts at once.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Enabled cameras in the order they were enabled; asked every frame, so no scene search.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::main() {
  Scene* s = Scene::Current();
  if (!s) return nullptr;
  // The list spans scenes, so the scene is compared too; of several main cameras the one enabled
  // first wins.
  for (Camera* c : Enabled())
    if (c->isMain && c->scene() == s) return c;
  return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
  const glm::vec3 p = transform().position();
  return glm::lookAt(p, p + transform().forward(), transform().up());
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = float(Screen::width()) / float(Screen::height());
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  // In perspective w is zero for a point in the camera's own plane, and the tiny value avoids
  // dividing by it.
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  const glm::vec3 ndc = glm::vec3(clip) / w;
  // An ndc of 0 lands halfway, at 270 on a width of 540. The view looks down -z, hence the negated
  // z.
  return {(ndc.x * 0.5f + 0.5f) * float(Screen::width()), (ndc.y * 0.5f + 0.5f) * float(Screen::height()),
          -view.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  return {screen.x / float(Screen::width()), screen.y / float(Screen::height()), screen.z};
}

}  // namespace engine
