#pragma once
// Base of the particle and animation effect wrappers: Play runs the effect's particle systems
// and, with auto-deactivation, counts its lifetime (game time); at the end the systems are
// cleared and stopped, onHidden runs and the object is deactivated. The lifetime is the custom
// one given to Play when above 0, else the effect's own: its longest system's duration plus
// particle lifetime. The systems are looked up once, on first need.
#include <functional>
#include <vector>

#include "components/effects/ParticleSystem.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class CFX_Component : public engine::Component {
 public:
  float lifeTime = 0;
  std::vector<engine::Ref<ParticleSystem>> renderers;
  std::function<void()> onHidden;
  bool initialized = false;
  bool mAutoDeactive = false;
  float mCustomLifeTime = 0;
  float mElapsedTime = 0;

  virtual void Play(bool pAutoDeactive = true, float pCustomLifeTime = 0);
  void SetSortingOrder(int pValue);

 protected:
  void Update() override;
  virtual void Initialize();
};
