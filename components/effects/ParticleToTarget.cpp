/*
 * Steers a particle system from outside: each frame it copies the live particles out, moves them
 * and writes them back. The shared buffer is refilled before each use and carries nothing between
 * frames, so instances can take turns with it.
 */
#include "components/effects/ParticleToTarget.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

std::vector<Particle>& ParticleToTarget::Buffer() {
  static std::vector<Particle> buffer(kBufferSize);
  return buffer;
}

void ParticleToTarget::OnEnable() {
  system = object()->GetComponent<ParticleSystem>();
  if (!system) {
    engine::Log::Warning("ParticleToTarget on '" + object()->name + "': no particle system on the object");
    SetEnabled(false);
    return;
  }
  _delay = Delay;
  count = 0;
  // Limit and clearing must precede Play, which fills only the room left: a limit of 20 cuts a
  // burst of 30 to 20.
  system->maxParticles = std::clamp(Number, 0, kBufferSize);
  system->Clear();
  system->Play();
}

void ParticleToTarget::Update() {
  ParticleSystem* ps = system.get();
  engine::Object* target = Target.get();
  if (!ps || !target) return;
  if (_delay > 0) {
    _delay -= engine::Time::deltaTime();
    return;
  }
  std::vector<Particle>& buffer = Buffer();
  const int n = ps->GetParticles(buffer.data(), kBufferSize);
  const glm::vec3 goal = target->transform.position();
  const float f = std::clamp(Speed, 0.0f, 1.0f);
  count = 0;
  for (int i = 0; i < n; ++i) {
    Particle& p = buffer[std::size_t(i)];
    // The step shrinks with the gap: at 0.1, a distance of 10 becomes 9, then 8.1. Arrival is
    // therefore judged by a distance, not by equality.
    p.position += (goal - p.position) * f;
    p.velocity = glm::vec3(0.0f);
    if (glm::length(goal - p.position) < kArrivedDistance) ++count;
  }
  ps->SetParticles(buffer.data(), n);
  if (count == Number) object()->SetActive(false);
}
