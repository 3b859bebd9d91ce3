// The floating gain label, the coins of a sale, and the overlays placed beside the figure. The
// text shown is exactly the string the game passes.
#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "components/effects/CameraCarried.h"
#include "components/effects/ParticleSystem.h"
#include "components/effects/ParticleToTarget.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "home/FigureSides.h"
#include "home/FloatingText.h"
#include "home/PanelHome.h"

namespace HomeLayout {

engine::Template FloatingTextTemplate() {
  return [](engine::Scene&, engine::Object* parent) -> engine::Object* {
    if (!parent) {
      engine::Log::Warning("FloatingText: no container to create the label in");
      return nullptr;
    }
    engine::Object* root = UiStyle::Rect(parent, "FloatingText", UiStyle::Center(0, 0, 560, 150));
    engine::Text* t = UiStyle::Label(root, "Text", "", UiStyle::Center(0, 0, 560, 150), 100, UiStyle::Hex(0xFFF6B8));
    t->outlineColor = UiStyle::kInk;
    root->AddComponent<FloatingText>();
    return root;
  };
}

engine::Template SaleCoinsTemplate() {
  return [](engine::Scene& scene, engine::Object* parent) -> engine::Object* {
    engine::Object* coins = scene.CreateObject("SaleCoins", parent);
    coins->SetActive(false);
    engine::Object* target = scene.CreateObject("SaleCoinsTarget", parent);
    // Carried with the camera first, so the coins are in the view's place before they are drawn.
    auto* carried = coins->AddComponent<CameraCarried>();
    carried->target = target;
    auto* ps = coins->AddComponent<ParticleSystem>();
    ps->burstCount = 18;
    ps->duration = 0.1f;
    ps->startLifetime = 4.0f;  // longer than any flight: every coin reaches the read-out
    ps->drag = 3.0f;
    ps->startColor = UiStyle::Hex(0xFFC93A);
    auto* pull = coins->AddComponent<ParticleToTarget>();
    pull->Target = target;
    pull->Number = ps->burstCount;
    pull->Delay = 0.35f;
    pull->Speed = 0.14f;
    return coins;
  };
}

void PlaceBesideFigure(PanelHome& home) {
  auto* sides = home.object()->AddComponent<FigureSides>();
  sides->tapHint = home.Tutorial_Click.get();
  // Beside the figure the words have a narrow column: they take two lines there.
  if (engine::Object* hint = home.Tutorial_Click.get())
    if (engine::Object* words = hint->FindChild("Text"))
      if (auto* t = words->GetComponent<engine::Text>()) t->wrap = true;
}

}  // namespace HomeLayout
