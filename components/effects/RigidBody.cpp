/*
 * Forces gather in mPendingForce until the next Update, which turns them into velocity, applies
 * drag, clears frozen axes, moves the object and then handles the floor. Velocity changes before
 * position, so each step already moves at the new speed.
 */
#include "components/effects/RigidBody.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic) return;
  const float m = mass > 0 ? mass : 1.0f;
  if (mode == ForceMode::Impulse)
    velocity += force / m;
  else
    mPendingForce += force;
}

void RigidBody::Update() {
  if (isKinematic) {
    mPendingForce = glm::vec3(0.0f);
    velocity = glm::vec3(0.0f);
    return;
  }
  const float dt = engine::Time::deltaTime();
  const float m = mass > 0 ? mass : 1.0f;
  velocity += (mPendingForce / m + (useGravity ? kGravity : glm::vec3(0.0f))) * dt;
  mPendingForce = glm::vec3(0.0f);
  // The clamp makes very strong drag or a long frame stop the body instead of reversing it.
  velocity *= std::max(0.0f, 1.0f - drag * dt);
  if (constraints & RigidbodyConstraints::FreezePositionX) velocity.x = 0;
  if (constraints & RigidbodyConstraints::FreezePositionY) velocity.y = 0;
  if (constraints & RigidbodyConstraints::FreezePositionZ) velocity.z = 0;
  glm::vec3 p = transform().position() + velocity * dt;
  if (hasFloor && p.y < floorY) {
    p.y = floorY;
    // Landing at -10 with a bounce of 0.3 leaves at +3.
    velocity.y = velocity.y < 0 ? -velocity.y * bounce : velocity.y;
    velocity.x *= 0.9f;
    velocity.z *= 0.9f;
  }
  transform().SetPosition(p);
}
