#pragma once
// A small particle system: Play emits a burst of particles from the object's position in random
// directions; each frame (game time) they move by their velocity, slow down by `drag` and die at
// the end of their lifetime. The live particles can be read and written back whole (the
// effects that steer particles do so). Each live particle is drawn as a small unlit sphere, a
// child object of the system kept in step in the late update.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::vec3 velocity{0.0f};
  float remainingLifetime = 0;
  float startLifetime = 0;
  glm::vec4 color{1.0f};
  float size = 0.1f;
};

class ParticleSystem : public engine::Component {
 public:
  int maxParticles = 1000;
  int burstCount = 30;
  float duration = 1.0f;       // seconds the system counts as playing after Play
  float startLifetime = 2.0f;
  float startSpeed = 2.0f;
  float startSize = 0.12f;
  float drag = 0.0f;           // share of the velocity lost per second
  glm::vec4 startColor{1.0f, 0.85f, 0.2f, 1.0f};
  int sortingOrder = 0;

  void Play();
  void Stop() { mPlaying = false; }
  void Clear() { mParticles.clear(); }
  bool isPlaying() const { return mPlaying; }
  int particleCount() const { return int(mParticles.size()); }
  // Copies up to `max` live particles into `out`; returns how many.
  int GetParticles(Particle* out, int max) const;
  // Replaces the live particles with the first `count` of `in`.
  void SetParticles(const Particle* in, int count);

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  std::vector<Particle> mParticles;
  std::vector<engine::Ref<engine::Object>> mDots;
  float mPlayedFor = 0;
  bool mPlaying = false;
};
