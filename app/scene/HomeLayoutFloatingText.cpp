// The floating gain label. The text shown is exactly the string the game passes.
#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "home/FloatingText.h"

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

}  // namespace HomeLayout
