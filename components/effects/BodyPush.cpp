/*
 * Adds the configured force once per pointer press, not while held.
 */
#include "components/effects/BodyPush.h"

#include "engine/Input.h"

void BodyPush::Update() {
  if (engine::Input::GetPointerDown())
    if (RigidBody* b = Body.get()) b->AddForce(Force);
}
