#include "components/effects/CameraMovement.h"

#include "engine/Input.h"
#include "engine/Routine.h"

namespace {
constexpr float kDragThreshold = 0.01f;  // viewport units
constexpr float kDegreesPerWidth = -180.0f;
}  // namespace

engine::Camera* CameraMovement::Cam() const {
  if (engine::Camera* c = cam.get()) return c;
  if (auto* own = object()->GetComponent<engine::Camera>()) return own;
  return engine::Camera::main();
}

engine::Object* CameraMovement::Provided() const {
  const auto& provider = pvp ? pvpTargetProvider : targetProvider;
  return provider ? provider() : nullptr;
}

void CameraMovement::Awake() { StartCoroutine(TakeTarget()); }

engine::Routine CameraMovement::TakeTarget() {
  while (!target) {
    if (engine::Object* t = Provided()) target = t;
    co_await engine::WaitEndOfFrame();
  }
  PlaceOnTarget();
}

void CameraMovement::PlaceOnTarget() {
  engine::Camera* c = Cam();
  engine::Object* t = target.get();
  if (!c || !t) return;
  placed_ = true;
  // The target's world position read as if it were a screen point, in viewport units.
  const glm::vec3 v = c->ScreenToViewportPoint(t->transform.position());
  Orbit((previousPosition.x - v.x) * kDegreesPerWidth);
  previousPosition = v;
}

void CameraMovement::Orbit(float degrees) {
  engine::Camera* c = Cam();
  engine::Object* t = target.get();
  if (!c || !t) return;
  engine::Transform& ct = c->transform();
  const glm::vec3 centre = t->transform.position();
  const float distance = glm::length(ct.position() - centre);
  ct.SetPosition(centre);
  ct.Rotate(glm::vec3(0, 1, 0), degrees);
  ct.SetPosition(centre - ct.forward() * distance);
}

void CameraMovement::Update() {
  // Once placed, a provider that names another figure (rebuilt, or the duel's) moves the camera
  // to it; before that the start-up routine is still looking.
  if (placed_) {
    engine::Object* t = Provided();
    if (t && t != target.get()) {
      target = t;
      Orbit(0.0f);  // same heading and distance, now around the new figure
    }
  }
  if (!target) return;
  engine::Camera* c = Cam();
  if (!c) return;
  const glm::vec2 pointer = engine::Input::pointerPosition();
  const glm::vec3 p = c->ScreenToViewportPoint(glm::vec3(pointer, 0.0f));
  if (engine::Input::GetPointerDown()) {
    previousPosition = p;
    dragging_ = !dragStartsAt || dragStartsAt(pointer);
  }
  if (!engine::Input::GetPointer() || !dragging_) return;
  const glm::vec3 delta = previousPosition - p;
  if (glm::length(delta) < kDragThreshold) return;
  Orbit(delta.x * kDegreesPerWidth);
  previousPosition = p;
}
