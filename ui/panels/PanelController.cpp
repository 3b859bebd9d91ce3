/*
 * Runs a panel's show and hide as coroutines that change the active state, order the callbacks and
 * close child panels first. Show and Hide test only the object's active state, then hand the
 * routine a reference it can check, since it may outlive the panel. The Before and After steps
 * bracket each routine and keep the transit and showing flags, with controls switched off through
 * the canvas group when effects are on.
 */
#include "ui/panels/PanelController.h"

#include "components/events/CoroutineUtil.h"
#include "components/events/WaitUtil.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace Utilities::Pattern::UI {
namespace {
constexpr float kDestroyDelay = 0.1f;  // game seconds between a one-time copy's hide and its end
}

void PanelController::Awake() {
  PanelStack::Awake();
  if (engine::Button* b = btnBack.get()) {
    // The listener holds a reference it can test, so a press after the panel is gone does nothing.
    engine::Ref<PanelController> self(this);
    b->AddListener([self] {
      if (self) self->BtnBack_Pressed();
    });
  }
}

// Clears the flags so that a panel disabled halfway through a routine does not go on reporting a
// transition.
void PanelController::OnDisable() {
  mIsTransiting = false;
  mIsShowing = false;
}

bool PanelController::CanPop() const {
  if (mIsLock) return false;
  for (const auto& p : panelStack)
    if (p && p->IsLock()) return false;
  return true;
}

bool PanelController::IsActiveAndEnabled() const {
  return !ui::Prefab::IsPrefab(object()) && isActiveAndEnabled();
}

ui::CanvasGroup* PanelController::CanvasGroup() {
  if (!mCanvasGroup) {
    ui::CanvasGroup* g = object()->GetComponent<ui::CanvasGroup>();
    mCanvasGroup = g ? g : object()->AddComponent<ui::CanvasGroup>();
  }
  return mCanvasGroup.get();
}

engine::Canvas* PanelController::Canvas() {
  // The engine routes presses without a per-canvas raycaster, so only the canvas is needed.
  if (!mCanvas) {
    engine::Canvas* c = object()->GetComponent<engine::Canvas>();
    mCanvas = c ? c : object()->AddComponent<engine::Canvas>();
  }
  return mCanvas.get();
}

void PanelController::Show(Callback pOnDidShow) {
  if (object()->activeSelf()) return;
  CoroutineUtil::StartCoroutine(IE_Show(engine::Ref<PanelController>(this), std::move(pOnDidShow)));
}

void PanelController::Hide(Callback OnDidHide) {
  if (!object()->activeSelf()) return;
  CoroutineUtil::StartCoroutine(IE_Hide(engine::Ref<PanelController>(this), std::move(OnDidHide)));
}

void PanelController::Back() {
  // A stacked panel leaves the pop to its parent; a root has no parent to ask and passes the call
  // to its top child.
  if (PanelStack* parent = mParentPanel.get()) {
    parent->PopChildrenThenParent();
    return;
  }
  if (PanelController* top = TopPanel()) top->Back();
}

engine::Routine PanelController::IE_Show(engine::Ref<PanelController> self, Callback pOnDidShow) {
  // The panel may be destroyed at any wait: every step checks that it is still there.
  if (!self) co_return;
  if (self->onWillShow) self->onWillShow();
  // onWillShow is caller code and may destroy the panel, hence the test right after it.
  if (!self) co_return;
  self->BeforeShowing();
  ui::SetAsLastSibling(self->object());
  self->object()->SetActive(true);
  if (!self) co_return;
  if (self->enableFXTransition) {
    co_await self->IE_ShowFX();
    if (!self) co_return;
  }
  co_await engine::NextFrame();
  if (!self) co_return;
  self->AfterShowing();
  if (pOnDidShow) pOnDidShow();
  if (self && self->onDidShow) self->onDidShow();
}

engine::Routine PanelController::IE_Hide(engine::Ref<PanelController> self, Callback pOnDidHide) {
  if (!self) co_return;
  if (self->onWillHide) self->onWillHide();
  if (!self) co_return;
  self->BeforeHiding();
  // Children close first, one a frame; the last one is waited for until it is really gone.
  while (self && self->StackCount() > 0) {
    // Popped before it hides, so the count below covers only the siblings left: with three
    // children, the first two are followed by one frame and the third by the full wait.
    PanelController* child = self->PopTop();
    if (!child) break;
    child->Hide();
    if (self->StackCount() > 0) {
      co_await engine::NextFrame();
    } else {
      // The child closes its own children first, so its hide can take several frames. If it was
      // inactive already, Hide did nothing and the condition holds from the start.
      engine::Ref<PanelController> last(child);
      // A named awaiter: g++ 12 destroys the captures of a temporary lambda in co_await twice.
      auto gone = engine::WaitUntil([last] { return !last || !last->object()->activeSelf(); });
      co_await gone;
    }
  }
  if (!self) co_return;
  self->PopAllPanels();
  if (self->enableFXTransition) {
    co_await self->IE_HideFX();
    if (!self) co_return;
  }
  self->object()->SetActive(false);
  co_await engine::NextFrame();
  if (!self) co_return;
  self->AfterHiding();
  if (pOnDidHide) pOnDidHide();
  if (self && self->onDidHide) self->onDidHide();
}

engine::Routine PanelController::IE_ShowFX() { co_return; }
engine::Routine PanelController::IE_HideFX() { co_return; }

void PanelController::BeforeShowing() {
  LockWhileTransiting(true);
  mIsShowing = true;
}

void PanelController::AfterShowing() { LockWhileTransiting(false); }

void PanelController::BeforeHiding() { LockWhileTransiting(true); }

void PanelController::AfterHiding() {
  LockWhileTransiting(false);
  mIsShowing = false;
  if (useOnce) {
    // Holds the object and tests it when the delay ends, since it may have been destroyed by then.
    engine::Ref<engine::Object> target(object());
    WaitUtil::Start(kDestroyDelay, [target](float) {
      if (engine::Object* o = target.get()) o->scene()->Destroy(o);
    });
  }
}

void PanelController::LockWhileTransiting(bool value) {
  mIsTransiting = value;
  // Without effects the canvas group is not touched here, so this step adds none to such a panel.
  if (enableFXTransition) CanvasGroup()->SetInteractable(!value);
}

}  // namespace Utilities::Pattern::UI
