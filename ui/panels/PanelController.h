#pragma once
// A stackable panel (see PanelStack). Show and hide run as timed routines on the shared runner,
// so they finish whatever happens to the object that asked:
//   show: onWillShow, BeforeShowing, drawn in front and activated, IE_ShowFX (when
//         enableFXTransition), one frame, AfterShowing, the caller's callback, onDidShow;
//   hide: onWillHide, BeforeHiding, own children popped and hidden, IE_HideFX (when
//         enableFXTransition), deactivated, one frame, AfterHiding, the caller's callback,
//         onDidHide. A one-time copy is destroyed 0.1 s (game time) after it is hidden.
#include <functional>

#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "ui/panels/CanvasGroup.h"
#include "ui/panels/PanelStack.h"
#include "ui/panels/Prefab.h"

namespace engine {
class Canvas;
}

namespace Utilities::Pattern::UI {

class PanelController : public PanelStack {
 public:
  using Callback = std::function<void()>;

  // Configured.
  bool useOnce = false;             // each push makes a fresh copy of this prefab
  bool enableFXTransition = false;  // run the effect routines; no presses while transiting
  bool isAlone = false;             // PushPanelToTop deactivates every other panel of the stack
  engine::Ref<engine::Button> btnBack;

  Callback onWillShow, onWillHide, onDidShow, onDidHide;

  // Starts the show routine when the object is inactive; otherwise nothing (no callback).
  virtual void Show(Callback pOnDidShow = nullptr);
  // Starts the hide routine when the object is active; otherwise nothing.
  virtual void Hide(Callback OnDidHide = nullptr);
  virtual void Back();
  void BtnBack_Pressed() { Back(); }

  // False when this panel or a panel in its own stack is locked.
  bool CanPop() const;
  void Lock(bool pLock) { mIsLock = pLock; }
  bool IsShowing() const { return mIsShowing; }
  bool IsTransiting() const { return mIsTransiting; }
  bool IsLock() const { return mIsLock; }
  // False for a prefab; else the engine's active-and-enabled state.
  bool IsActiveAndEnabled() const;

  ui::CanvasGroup* CanvasGroup();
  // Makes sure the object has a canvas (added when missing) and returns it.
  engine::Canvas* Canvas();

  // Called once on every copy CreatePanel makes, after it is deactivated.
  virtual void Init() {}

 protected:
  void Awake() override;
  void OnDisable() override;

  // Effects; the base ones finish at once.
  virtual engine::Routine IE_HideFX();
  virtual void BeforeHiding();
  virtual void AfterHiding();
  virtual engine::Routine IE_ShowFX();
  virtual void BeforeShowing();
  virtual void AfterShowing();

  void LockWhileTransiting(bool value);

 private:
  friend class PanelStack;
  static engine::Routine IE_Show(engine::Ref<PanelController> self, Callback pOnDidShow);
  static engine::Routine IE_Hide(engine::Ref<PanelController> self, Callback pOnDidHide);

  bool mIsShowing = false;
  bool mIsTransiting = false;
  bool mIsLock = false;
  engine::Ref<ui::CanvasGroup> mCanvasGroup;
  engine::Ref<engine::Canvas> mCanvas;
};

// ---- generic pushes (need the complete PanelController) ----

template <class T>
T* PanelStack::CreatePanel(engine::Ref<T>& pPanel) {
  T* original = pPanel.get();
  if (!original) return nullptr;
  bool replace = false;
  PanelController* made = CreateFrom(original, &replace);
  T* typed = dynamic_cast<T*>(made);
  if (made && !typed) {
    LogError("the copy of '" + original->object()->name + "' does not carry the panel's type");
    return nullptr;
  }
  if (replace && typed) pPanel = typed;
  return typed;
}

template <class T>
T* PanelStack::GetCachedPanel(T* pOriginal) {
  if (!pOriginal) return nullptr;
  if (!pOriginal->useOnce) return pOriginal;
  auto it = mCachedOnceUsePanels.find(pOriginal->InstanceId());
  return it == mCachedOnceUsePanels.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

template <class T>
T* PanelStack::PushPanel(engine::Ref<T>& pPanel, bool keepCurrentInStack, bool onlyInactivePanel,
                         bool sameTimePopAndPush) {
  T* panel = CreatePanel(pPanel);
  if (!panel) {
    LogError("nothing to push: the panel reference is empty");
    return nullptr;
  }
  PushPanel(static_cast<PanelController*>(panel), keepCurrentInStack, onlyInactivePanel, sameTimePopAndPush);
  return panel;
}

template <class T>
T* PanelStack::PushPanelToTop(engine::Ref<T>& pPanel) {
  T* panel = CreatePanel(pPanel);
  if (!panel) {
    LogError("nothing to push: the panel reference is empty");
    return nullptr;
  }
  PushPanelToTop(static_cast<PanelController*>(panel));
  return panel;
}

}  // namespace Utilities::Pattern::UI
