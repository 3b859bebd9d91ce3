#pragma once
// Pushes a rigid body on every press of the primary pointer.
#include <glm/glm.hpp>

#include "components/effects/RigidBody.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class BodyPush : public engine::Component {
 public:
  engine::Ref<RigidBody> Body;
  glm::vec3 Force{0.0f, 300.0f, 0.0f};

 protected:
  void Update() override;
};
