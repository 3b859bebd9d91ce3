/*
 * Simulates particles in a plain array and mirrors them onto child spheres. Play appends a burst,
 * Update moves, slows and removes particles, and LateUpdate matches spheres to particles by index,
 * so changes made through SetParticles during the updates show in the same frame. Spare spheres
 * are deactivated rather than destroyed and serve later bursts.
 */
#include "components/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"

void ParticleSystem::Play() {
  mPlaying = true;
  mPlayedFor = 0;
  const glm::vec3 origin = transform().position();
  // Particles still alive use up the limit: with 990 of 1000 alive, a burst of 30 adds only 10.
  const int room = std::max(0, maxParticles - int(mParticles.size()));
  const int n = std::min(burstCount, room);
  for (int i = 0; i < n; ++i) {
    // A direction spread over the sphere.
    const float z = engine::Random::Range(-1.0f, 1.0f);
    // An even height z together with an even angle spreads directions evenly over the sphere; two
    // even angles would crowd the poles.
    const float a = engine::Random::Range(0.0f, 6.2831853f);
    // Radius of the sphere's circle at height z, which keeps the direction at length 1: z = 0.6
    // gives 0.8.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Particle p;
    p.position = origin;
    p.velocity = glm::vec3(r * std::cos(a), r * std::sin(a), z) * startSpeed;
    p.remainingLifetime = p.startLifetime = startLifetime;
    p.color = startColor;
    p.size = startSize;
    mParticles.push_back(p);
  }
}

int ParticleSystem::GetParticles(Particle* out, int max) const {
  const int n = std::min(int(mParticles.size()), std::max(0, max));
  std::copy_n(mParticles.begin(), n, out);
  return n;
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
  mParticles.assign(in, in + std::clamp(count, 0, maxParticles));
}

void ParticleSystem::Update() {
  const float dt = engine::Time::deltaTime();
  // Reaching the duration only clears the playing flag; live particles carry on until their
  // lifetime ends.
  if (mPlaying && (mPlayedFor += dt) >= duration) mPlaying = false;
  // A drag of 2 over a 0.1 s frame keeps 0.8 of the velocity. The floor at zero stops a long frame
  // from reversing it.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : mParticles) {
    p.position += p.velocity * dt;
    p.velocity *= keep;
    p.remainingLifetime -= dt;
  }
  mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   mParticles.end());
}

void ParticleSystem::LateUpdate() {
  engine::Scene& scene = *object()->scene();
  // Spheres destroyed elsewhere are dropped here, and the loop below builds replacements as
  // needed.
  mDots.erase(std::remove_if(mDots.begin(), mDots.end(), [](const engine::Ref<engine::Object>& d) { return !d; }),
              mDots.end());
  while (mDots.size() < mParticles.size()) {
    engine::Object* dot = scene.CreateObject("(particle)", object());
    auto* mesh = dot->AddComponent<engine::MeshRenderer>(engine::Primitive::Sphere, startColor);
    mesh->unlit = true;
    mDots.emplace_back(dot);
  }
  for (std::size_t i = 0; i < mDots.size(); ++i) {
    engine::Object* dot = mDots[i].get();
    const bool used = i < mParticles.size();
    dot->SetActive(used);
    if (!used) continue;
    const Particle& p = mParticles[i];
    dot->transform.SetPosition(p.position);
    const glm::vec3 parentScale = object()->transform.lossyScale();
    // Divides out the parent's scale so that size is in world units: 0.12 under a scale of 2
    // becomes 0.06 locally. The floor avoids dividing by zero under a flattened parent.
    dot->transform.localScale = glm::vec3(p.size) / glm::max(glm::abs(parentScale), glm::vec3(1e-6f));
    if (auto* mesh = dot->GetComponent<engine::MeshRenderer>()) mesh->color = p.color;
  }
}

void ParticleSystem::OnDisable() {
  // The late update no longer runs to hide the spheres. The particles themselves are kept and show
  // again once the system is enabled.
  for (auto& d : mDots)
    if (engine::Object* dot = d.get()) dot->SetActive(false);
}
