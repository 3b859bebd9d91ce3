#include "components/effects/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "components/effects/CameraMovement.h"
#include "engine/Time.h"
#include "engine/Transform.h"

engine::Camera* CameraFraming::Cam() const {
  if (engine::Camera* c = cam.get()) return c;
  if (auto* own = object()->GetComponent<engine::Camera>()) return own;
  return engine::Camera::main();
}

engine::Object* CameraFraming::Target() const {
  if (targetProvider) return targetProvider();
  auto* movement = object()->GetComponent<CameraMovement>();
  return movement ? movement->target.get() : nullptr;
}

namespace {

// The angles of a framing, for a lens, a pitch and a band: the same every frame while the camera
// follows a growing body (asked twice a frame), so the last two are kept. Keys compare by their
// bits, so a kept answer is the one these exact inputs give.
struct Angles {
  float key[4];
  float span, tanFeet;
};

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

const Angles& AnglesOf(float fovDegrees, float pitchDegrees, float feetViewportY, float headViewportY) {
  thread_local Angles kept[2] = {{{NAN, NAN, NAN, NAN}, 0, 0}, {{NAN, NAN, NAN, NAN}, 0, 0}};
  thread_local int newest = 0;
  const float key[4] = {fovDegrees, pitchDegrees, feetViewportY, headViewportY};
  for (const Angles& a : kept)
    if (SameBits(a.key, key)) return a;
  // A point at height y, seen from distance L and camera height h, sits at the angle
  // atan((y - h) / L) above the horizontal, and at (that angle + pitch) from the optical axis.
  const float t = std::tan(glm::radians(std::clamp(fovDegrees, 1.0f, 170.0f)) * 0.5f);
  const float pitch = glm::radians(pitchDegrees);
  const float feet = std::atan((feetViewportY * 2.0f - 1.0f) * t) - pitch;
  const float head = std::atan((headViewportY * 2.0f - 1.0f) * t) - pitch;
  newest ^= 1;
  Angles& a = kept[newest];
  std::memcpy(a.key, key, sizeof key);
  a.tanFeet = std::tan(feet);
  a.span = std::tan(head) - a.tanFeet;
  return a;
}

}  // namespace

glm::vec2 CameraFraming::Placement(float height, float fovDegrees, float pitchDegrees, float feetViewportY,
                                   float headViewportY) {
  const Angles& a = AnglesOf(fovDegrees, pitchDegrees, feetViewportY, headViewportY);
  const float distance = a.span > 1e-4f ? height / a.span : height * 3.0f;
  return {distance, -distance * a.tanFeet};
}

float CameraFraming::HeightShowingWidth(float width, float aspect, float fovDegrees, float pitchDegrees,
                                        float feetViewportY, float headViewportY) {
  // The distance grows with the height framed; at distance L the screen is
  // 2 L tan(fov / 2) aspect wide (measured square to the view, which the pitch barely tilts).
  const float perHeight = Placement(1.0f, fovDegrees, pitchDegrees, feetViewportY, headViewportY).x;
  const float halfWidth = std::tan(glm::radians(std::clamp(fovDegrees, 1.0f, 170.0f)) * 0.5f) * std::max(aspect, 1e-3f);
  const float widthPerHeight = 2.0f * perHeight * halfWidth;
  return widthPerHeight > 1e-6f ? width / widthPerHeight : width;
}

void CameraFraming::LateUpdate() {
  engine::Camera* c = Cam();
  engine::Object* target = Target();
  if (!c || !target) {
    tracking_ = false;
    return;
  }
  float scale = bodyScaleProvider ? bodyScaleProvider() : 1.0f;
  if (!std::isfinite(scale) || scale <= 0.0f) scale = 1.0f;
  const float wanted = std::log(std::max(figureHeight * scale, 1e-3f));
  if (!tracking_ || (followsAtOnce && followsAtOnce())) {
    smoothedLogHeight_ = wanted;  // the first sight of a figure, or a scale already smooth: at once
    tracking_ = true;
  } else {
    // Growth is followed in proportion (log space): a step from 1 to 2 feels like 100 to 200.
    const float k = 1.0f - std::exp(-std::max(engine::Time::deltaTime(), 0.0f) * followRate);
    smoothedLogHeight_ += (wanted - smoothedLogHeight_) * k;
  }
  const float height = std::exp(smoothedLogHeight_);

  engine::Transform& ct = c->transform();
  glm::vec3 ahead = ct.forward();
  ahead.y = 0;
  if (glm::length(ahead) < 1e-4f) ahead = glm::vec3(0, 0, -1);
  ahead = glm::normalize(ahead);

  const glm::vec2 band = viewportBandProvider ? viewportBandProvider() : glm::vec2(feetViewportY, headViewportY);
  const glm::vec2 p = Placement(height, c->orthographic ? 40.0f : c->fieldOfView, pitchDegrees, band.x, band.y);
  glm::vec3 feet = target->transform.position();
  feet.y = groundY;
  ct.SetPosition(feet - ahead * p.x + glm::vec3(0, p.y, 0));
  // Compared by their bits, so a kept rotation is the one these exact inputs give.
  if (!looked_ || !SameBits(lookedAlong_, ahead) || !SameBits(lookedPitch_, pitchDegrees)) {
    const float pitch = glm::radians(pitchDegrees);
    look_ = engine::LookRotation(ahead * std::cos(pitch) - glm::vec3(0, std::sin(pitch), 0));
    lookedAlong_ = ahead;
    lookedPitch_ = pitchDegrees;
    looked_ = true;
  }
  ct.SetRotation(look_);
  const float reach = glm::length(p);
  // Whatever stands between the camera and the figure is cut away: a giant standing in a town
  // must not vanish behind a tower the camera had to back past.
  c->nearClip = std::max(std::max(0.05f, reach * 0.01f), reach - 0.5f * height);
  c->farClip = std::max(minFarClip, reach * 6.0f);
}
