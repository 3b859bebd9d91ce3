#pragma once
// Switches a figure between animated and ragdoll: when created it collects every rigid body
// below it (inactive ones too) except the main bodies, gives each the constraint and the mass,
// switches the ragdoll off (kinematic) and remembers the body's local position.
#include <vector>

#include <glm/glm.hpp>

#include "components/effects/RigidBody.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class RagdollController : public engine::Component {
 public:
  float mass = 0.5f;
  engine::Ref<RigidBody> myBody;
  std::vector<engine::Ref<RigidBody>> mainBody;  // left out of the ragdoll
  std::vector<engine::Ref<RigidBody>> bodies;    // collected
  bool isRagdoll = false;
  unsigned constraint = RigidbodyConstraints::FreezePositionZ;

  // On: the collected bodies are simulated; off: kinematic.
  void ToggleRagdoll(bool pIsRagdoll);
  // Back to the local position the body had when created.
  void ResetBody();
  void SetBodyPosition(glm::vec3 pos);

 protected:
  void Awake() override;

 private:
  glm::vec3 _pos{0.0f};
};
