// The Panels page: a root panel stack with popups that pop in, a nested sub-popup, a one-time
// popup copied from a prefab for every push, a lock, and every kind of pop.
#include <string>

#include "app/gallery/GalleryKit.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "ui/panels/Prefab.h"
#include "ui/panels/TweenedPanel.h"

namespace gallery {
namespace {

using Utilities::Pattern::UI::PanelController;
using Utilities::Pattern::UI::PanelStack;
using Utilities::Pattern::UI::TweenedPanel;

// A popup: dim veil, a card with its title and a close button wired as the panel's back button.
// Built inactive (hidden); `extra` adds content to the card.
TweenedPanel* BuildPopup(engine::Object* parent, const std::string& name, const std::string& title, glm::vec2 size,
                         float y, glm::vec4 color) {
  UiStyle::Popup p = UiStyle::MakePopup(parent, name, size, y, title, color);
  p.root->SetActive(false);
  auto* panel = p.root->AddComponent<TweenedPanel>();
  panel->btnBack = PressButton(p.card->object(), "Close", "Close", UiStyle::Anchored({0.5f, 0.0f}, 0, 40, 300, 110),
                               UiStyle::kPink, nullptr);
  return panel;
}

std::string StackText(PanelStack* s) {
  std::string out;
  for (auto& p : s->panelStack) {
    if (!p) continue;
    if (!out.empty()) out += " > ";
    out += p->object()->name;
    if (p->IsLock()) out += " (locked)";
    if (p->StackCount() > 0) out += " [" + StackText(p.get()) + "]";
  }
  return out.empty() ? "(empty)" : out;
}

}  // namespace

void BuildPanelsPage(engine::Object* page, Context& ctx) {
  Heading(page, "Panel stack", -20);
  // The root stack covers the page; its popups are its children, drawn over the page.
  engine::Object* rootObject = UiStyle::Stretch(page, "PanelRoot");
  auto* root = rootObject->AddComponent<PanelController>();
  engine::Ref<PanelController> rootRef(root);

  engine::Image* info = UiStyle::Card(page, "StackCard", UiStyle::Anchored({0.5f, 1.0f}, 0, -100, 1000, 230));
  AddReadout(info->object(), "StackText", UiStyle::Center(0, 0, 940, 200), [rootRef] {
    if (!rootRef) return std::string();
    PanelController* top = rootRef->TopPanel();
    return "Stack: " + StackText(rootRef.get()) + "\nOpen: " + std::to_string(PanelStack::OpenCount(*rootRef->scene())) +
           "   top: " + (top ? top->object()->name : std::string("none"));
  });

  // Popups live under the root's object (and so draw over the page's buttons).
  TweenedPanel* a = BuildPopup(rootObject, "PopupA", "Popup A", {820, 760}, 120, UiStyle::kSky);
  TweenedPanel* b = BuildPopup(rootObject, "PopupB", "Popup B", {760, 640}, -60, UiStyle::kOrange);
  TweenedPanel* sub = BuildPopup(a->object(), "SubPopup", "Sub-popup", {640, 480}, -120, UiStyle::kPurple);
  engine::Ref<TweenedPanel> aRef(a), bRef(b), subRef(sub);
  PressButton(a->object()->FindChild("Card"), "OpenSub", "Open sub-popup", UiStyle::Center(0, 40, 560, 120),
              UiStyle::kPurple, [aRef, subRef] {
                if (aRef && subRef) aRef->PushPanel(subRef.get(), true);
              });
  PressButton(a->object()->FindChild("Card"), "OpenB", "Push B over A (keep A)", UiStyle::Center(0, -110, 620, 120),
              UiStyle::kOrange, [rootRef, bRef] {
                if (rootRef && bRef) rootRef->PushPanel(bRef.get(), true);
              });
  UiStyle::Label(b->object()->FindChild("Card"), "Body", "Closing B shows A again when A was kept below it.",
                 UiStyle::Center(0, 40, 640, 220), 40, UiStyle::kInk)
      ->wrap = true;
  UiStyle::Label(sub->object()->FindChild("Card"), "Body", "Back closes me first, then A.",
                 UiStyle::Center(0, 30, 540, 160), 40, UiStyle::kInk)
      ->wrap = true;

  // The one-time popup: a prefab, copied anew for each push and destroyed after it hides.
  engine::Object* oncePrefab = ui::Prefab::Make(*ctx.scene, "OneTimePopup", [](engine::Scene&, engine::Object* parent) {
    TweenedPanel* p = BuildPopup(parent, "OneTimePopup", "One-time", {700, 560}, 0, UiStyle::kGreen);
    p->useOnce = true;
    UiStyle::Label(p->object()->FindChild("Card"), "Body", "A fresh copy each time; gone 0.1 s after it closes.",
                   UiStyle::Center(0, 40, 600, 200), 40, UiStyle::kInk)
        ->wrap = true;
    return p->object();
  });
  auto onceRef = std::make_shared<engine::Ref<TweenedPanel>>(oncePrefab ? oncePrefab->GetComponent<TweenedPanel>() : nullptr);

  const float top = -360;
  PressButton(page, "PushA", "Push A", Cell(0, 0, 2, top), UiStyle::kSky, [rootRef, aRef] {
    if (rootRef && aRef) rootRef->PushPanel(aRef.get(), false);
  });
  PressButton(page, "PushB", "Push B (hide below)", Cell(1, 0, 2, top), UiStyle::kOrange, [rootRef, bRef] {
    if (rootRef && bRef) rootRef->PushPanel(bRef.get(), false, true, false);
  });
  PressButton(page, "PushOnce", "Push one-time", Cell(0, 1, 2, top), UiStyle::kGreen, [rootRef, onceRef] {
    if (rootRef) rootRef->PushPanel(*onceRef, false);
  });
  PressButton(page, "LockTop", "Lock / unlock top", Cell(1, 1, 2, top), UiStyle::kPurple, [rootRef] {
    if (!rootRef) return;
    if (PanelController* t = rootRef->TopPanel()) t->Lock(!t->IsLock());
  });
  PressButton(page, "Pop", "Pop", Cell(0, 2, 2, top), UiStyle::kPink, [rootRef] {
    if (rootRef) rootRef->PopPanel();
  });
  PressButton(page, "PopAll", "Pop all", Cell(1, 2, 2, top), UiStyle::kPink, [rootRef] {
    if (rootRef) rootRef->PopAllPanels();
  });
  PressButton(page, "PopTillOne", "Pop till one left", Cell(0, 3, 2, top), UiStyle::kPink, [rootRef] {
    if (rootRef) rootRef->PopTillOneLeft();
  });
  PressButton(page, "Back", "Back (Esc)", Cell(1, 3, 2, top), UiStyle::kInkSoft, [rootRef] {
    if (rootRef) PanelStack::HandleBack(*rootRef->scene());
  });
  UiStyle::Label(page, "Hint",
                 "Popups pop in and take no presses while they move. A locked top is never popped: a push goes over it.",
                 UiStyle::Anchored({0.5f, 1.0f}, 0, top - 4 * 130 - 20, 980, 160), 36, UiStyle::kInkSoft)
      ->wrap = true;
  // Popups are drawn over the page's buttons and take the presses there.
  ui::SetAsLastSibling(rootObject);
  (void)ctx;
}

}  // namespace gallery
