/*
 * Awake collects the bodies once, and ToggleRagdoll then works on that stored list. Resetting and
 * positioning act on myBody alone, whether or not it is in the list.
 */
#include "components/effects/RagdollController.h"

#include <algorithm>

#include "engine/Object.h"

void RagdollController::Awake() {
  std::vector<RigidBody*> found;
  object()->GetComponentsInChildren(found, true);
  bodies.clear();
  for (RigidBody* b : found) {
    const bool excluded = std::any_of(mainBody.begin(), mainBody.end(),
                                      [b](const engine::Ref<RigidBody>& m) { return m.get() == b; });
    // Main bodies keep their own mass and constraints and are left out of the toggle.
    if (excluded) continue;
    b->constraints = constraint;
    b->mass = mass;
    bodies.emplace_back(b);
  }
  ToggleRagdoll(false);
  if (RigidBody* body = myBody.get()) _pos = body->transform().localPosition;
}

void RagdollController::ToggleRagdoll(bool pIsRagdoll) {
  isRagdoll = pIsRagdoll;
  for (auto& b : bodies)
    if (RigidBody* body = b.get()) {
      body->isKinematic = !pIsRagdoll;
      // Clears leftover motion, so it does not resume when the ragdoll is switched on again.
      if (!pIsRagdoll) body->velocity = glm::vec3(0.0f);
    }
}

void RagdollController::ResetBody() {
  if (RigidBody* body = myBody.get()) {
    // A local position, so the body returns to its place relative to wherever its parent is now.
    body->transform().localPosition = _pos;
    body->velocity = glm::vec3(0.0f);
  }
}

void RagdollController::SetBodyPosition(glm::vec3 pos) {
  if (RigidBody* body = myBody.get()) body->transform().SetPosition(pos);
}
