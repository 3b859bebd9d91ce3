/*
 * Carries live particles along with the camera by moving them from the previous frame's view into
 * the current one. Each late update picks a depth, transforms the particles, places the target,
 * then records the view and depth for the next frame.
 */
#include "components/effects/CameraCarried.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "components/effects/ParticleSystem.h"
#include "engine/Input.h"

engine::Camera* CameraCarried::Cam() const { return cam ? cam.get() : engine::Camera::main(); }

glm::vec3 CameraCarried::ScreenToWorldAt(const engine::Camera& c, glm::vec2 screen, float depth) {
  const float w = float(std::max(engine::Screen::width(), 1)), h = float(std::max(engine::Screen::height(), 1));
  const glm::vec2 ndc(screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f);
  glm::vec3 view;
  if (c.orthographic) {
    view = {ndc.x * c.orthographicSize * w / h, ndc.y * c.orthographicSize, -depth};
  } else {
    const float t = std::tan(glm::radians(c.fieldOfView) * 0.5f);
    // With a 90 degree field of view (t = 1), a 1000 by 2000 screen and depth 10, the point (750,
    // 1000) gives x = 0.5 * 0.5 * 10 = 2.5 and y = 0.
    view = {ndc.x * t * (w / h) * depth, ndc.y * t * depth, -depth};
  }
  return glm::vec3(glm::inverse(c.ViewMatrix()) * glm::vec4(view, 1.0f));
}

// Drops the old view, so the first update after enabling only records one and particles do not
// jump.
void CameraCarried::OnEnable() { have_ = false; }

void CameraCarried::LateUpdate() {
  engine::Camera* c = Cam();
  if (!c) return;
  const glm::mat4 view = c->ViewMatrix();
  float depth = depthProvider ? depthProvider() : lastDepth_;
  if (!std::isfinite(depth) || depth <= 0.0f) depth = lastDepth_;
  auto* system = object()->GetComponent<ParticleSystem>();
  if (have_ && system && system->particleCount() > 0) {
    // From the last view into this one, scaled about the eye: a point slid along its own line of
    // sight stays on the same pixel, and a size scaled with it keeps its size on the screen.
    const float ratio = depth / std::max(lastDepth_, 1e-6f);
    // Going through mat3 scales x, y and z but leaves w at 1; scaling w too would cancel the
    // ratio. From depth 10 to 5 the ratio is 0.5.
    const glm::mat4 carry = glm::inverse(view) * glm::mat4(glm::mat3(ratio)) * lastView_;
    std::vector<Particle> particles(std::size_t(system->particleCount()));
    const int n = system->GetParticles(particles.data(), int(particles.size()));
    for (int i = 0; i < n; ++i) {
      Particle& p = particles[std::size_t(i)];
      p.position = glm::vec3(carry * glm::vec4(p.position, 1.0f));
      // w = 0 keeps the camera's translation out of the velocity.
      p.velocity = glm::vec3(carry * glm::vec4(p.velocity, 0.0f));
      p.size *= ratio;
    }
    system->SetParticles(particles.data(), n);
  }
  if (target && targetScreen) target->transform.SetPosition(ScreenToWorldAt(*c, targetScreen(), depth));
  lastView_ = view;
  lastDepth_ = depth;
  have_ = true;
}
