#pragma once
// Sends the particles of the system on its object to a target: whenever enabled it restarts the
// delay, limits the system to Number particles and plays it; once the delay has run out, every
// frame each particle moves the fraction Speed (clamped to [0, 1]) of the way to the target, and
// when all Number particles are within 0.1 of the target the object is deactivated. A particle
// being pulled follows the pull only (its own velocity is dropped).
#include <vector>

#include "components/effects/ParticleSystem.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class ParticleToTarget : public engine::Component {
 public:
  static constexpr int kBufferSize = 1000;
  static constexpr float kArrivedDistance = 0.1f;

  engine::Ref<engine::Object> Target;
  int Number = 20;
  float Delay = 0.5f;  // seconds of game time
  float Speed = 0.1f;  // fraction of the way per frame

  engine::Ref<ParticleSystem> system;
  int count = 0;  // particles at the target in the last frame

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  static std::vector<Particle>& Buffer();  // shared by every instance
  float _delay = 0;
};
