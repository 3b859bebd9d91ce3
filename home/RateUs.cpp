/*
 * Wires the two buttons of the rating prompt: one shrinks the popup to nothing and then
 * deactivates it, the other stores the answer and opens the store link.
 */
#include "home/RateUs.h"

#include "core/GameSave.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "services/ServicesConfig.h"

void RateUs::Awake() {
  // The listeners capture a Ref and test it, so a click after the component is gone does nothing.
  engine::Ref<RateUs> self(this);
  if (btnLater)
    btnLater->AddListener([self] {
      if (self) self->Later();
    });
  else
    engine::Log::Warning("RateUs: no later button; the prompt could not be closed");
  if (btnRate)
    btnRate->AddListener([self] {
      if (self) self->Rate();
    });
}

void RateUs::Show() { object()->SetActive(true); }

void RateUs::Later() {
  engine::Object* root = object();
  engine::Tweens& tweens = scene()->tweens();
  if (tweens.IsTweening(root)) return;  // already on its way out
  engine::Ref<engine::Object> target(root);
  tweens.ScaleTo(root, glm::vec3(0.0f), kLaterSeconds).OnComplete([target] {
    if (target) target->SetActive(false);
  });
}

void RateUs::Rate() {
  // Stored before the link opens, so the answer holds even if opening fails; PanelHome::CheckRate
  // reads it before showing the prompt.
  GameSave::Rateus(true);
  // Handed to the platform; nothing is awaited, and a refused link is only logged.
  engine::Links::Open(linkAndroid());
}

std::string RateUs::linkAndroid() { return ServicesConfig::Current().storeLinkAndroid; }
std::string RateUs::linkIos() { return ServicesConfig::Current().storeLinkIos; }
