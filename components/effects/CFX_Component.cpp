/*
 * Runs a group of particle systems as one effect. Play collects them on first use, restarts the
 * clock and enables Update only when the effect should hide itself.
 */
#include "components/effects/CFX_Component.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"

void CFX_Component::Initialize() {
  if (initialized) return;
  initialized = true;
  std::vector<ParticleSystem*> found;
  object()->GetComponentsInChildren(found, true);
  renderers.clear();
  float longest = 0;
  for (ParticleSystem* ps : found) {
    renderers.emplace_back(ps);
    // A system of duration 2 whose particles live 1.5 counts as 3.5; the longest sum wins.
    longest = std::max(longest, ps->duration + ps->startLifetime);
  }
  // A positive lifeTime set beforehand is kept.
  if (lifeTime <= 0) lifeTime = longest;
}

void CFX_Component::Play(bool pAutoDeactive, float pCustomLifeTime) {
  Initialize();
  mElapsedTime = 0;
  mCustomLifeTime = pCustomLifeTime > 0 ? pCustomLifeTime : lifeTime;
  mAutoDeactive = pAutoDeactive;
  object()->SetActive(true);
  for (auto& r : renderers)
    if (ParticleSystem* ps = r.get()) ps->Play();
  SetEnabled(pAutoDeactive);
}

void CFX_Component::Update() {
  mElapsedTime += engine::Time::deltaTime();
  if (mElapsedTime < mCustomLifeTime) return;
  for (auto& r : renderers)
    if (ParticleSystem* ps = r.get()) {
      ps->Clear();
      ps->Stop();
    }
  SetEnabled(false);
  // onHidden may destroy this component, so the weak reference is checked before touching the
  // object again.
  engine::Ref<CFX_Component> self(this);
  if (onHidden) onHidden();
  if (self) object()->SetActive(false);
}

void CFX_Component::SetSortingOrder(int pValue) {
  Initialize();
  for (auto& r : renderers)
    if (ParticleSystem* ps = r.get()) ps->sortingOrder = pValue;
}
