#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are
// computed on demand from the parent chain (scenes here are small).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object* owner) : owner_(owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  Object* object() const { return owner_; }
  Transform* parent() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorldMatrix() const;
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  // Product of the scales up the chain (what the eye sees, ignoring rotation skew).
  glm::vec3 lossyScale() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  void SetUniformScale(float s) { localScale = glm::vec3(s); }
  void Rotate(const glm::vec3& axis, float degrees);  // about a world axis

 private:
  Object* owner_;
};

// The rotation whose forward (+Z) axis points along `forward`, with `up` as up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Equality within tolerance: |dot| above 1 - 1e-6.
bool RotationsEqual(const glm::quat& a, const glm::quat& b);

}  // namespace engine
