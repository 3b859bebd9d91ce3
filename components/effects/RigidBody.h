#pragma once
// A simple rigid body: gravity, forces and a floor, integrated each frame in game time. A
// kinematic body is left where it is put. Constraints freeze chosen position axes.
#include <glm/glm.hpp>

#include "engine/Component.h"

// Bits of RigidBody::constraints.
struct RigidbodyConstraints {
  static constexpr unsigned None = 0;
  static constexpr unsigned FreezePositionX = 1u << 1;
  static constexpr unsigned FreezePositionY = 1u << 2;
  static constexpr unsigned FreezePositionZ = 1u << 3;
};

enum class ForceMode { Force, Impulse };

class RigidBody : public engine::Component {
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  unsigned constraints = RigidbodyConstraints::None;
  float drag = 0.0f;          // share of the velocity lost per second
  bool hasFloor = true;       // the ground at floorY stops the fall
  float floorY = 0.0f;
  float bounce = 0.3f;        // share of the speed kept when hitting the floor
  glm::vec3 velocity{0.0f};

  static constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

  // Force: acts over the coming frame (force / mass x frame time); Impulse: at once.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

 protected:
  void Update() override;

 private:
  glm::vec3 mPendingForce{0.0f};
};
