/*
 * Computes world values by recursing up the owner's parent chain on each call. Nothing is cached,
 * so a change to an ancestor shows at once, at a cost that grows with depth. The setters work the
 * other way, turning a world value into the local fields through the inverse of the parent's
 * transform.
 */
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Object.h"

namespace engine {

Transform* Transform::parent() const {
  Object* p = owner_->parent();
  return p ? &p->transform : nullptr;
}

// A point is scaled first, then rotated, then moved; another order would skew the scale or swing
// the offset.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  // An object's own rotation and scale do not move its origin, so only the parent's matrix
  // applies.
  return p ? glm::vec3(p->LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  // Solves parent * local = world for local; normalizing keeps rounding errors from building up
  // over repeated calls.
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

// The matrix must be invertible, so no scale along the chain may be zero.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& axis, float degrees) {
  // Multiplying on the left turns about the world axis; on the right it would be the local one.
  SetRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation());
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-8f) return glm::quat(1, 0, 0, 0);
  glm::vec3 z = forward / len;
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) x = glm::cross(glm::vec3(1, 0, 0), z);  // looking straight up/down
  x = glm::normalize(x);
  glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

bool RotationsEqual(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  return glm::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

}  // namespace engine
