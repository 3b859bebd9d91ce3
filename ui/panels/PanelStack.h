#pragma once
// A stack of panels. A PanelController is itself a PanelStack, so panels nest: a screen holds a
// stack of popups, a popup a stack of sub-popups. Pushing shows a panel (optionally hiding the
// one below), popping hides it and re-shows the one below, and every show or hide sends a
// notification up to the root so that each level re-layers its panels (top at z -100, the rest
// at z 100). Locked panels cannot be popped; one-time panels are fresh copies of a prefab.
//
// Include ui/panels/PanelController.h: the generic pushes are defined there.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

namespace Utilities::Pattern::UI {

class PanelController;

class PanelStack : public engine::Component {
 public:
  // The child panels, bottom first; the back is the top (pushed last, drawn in front).
  std::vector<engine::Ref<PanelController>> panelStack;
  // For each one-time prefab (by its InstanceId), the latest copy made from it.
  std::map<int, engine::Ref<PanelController>> mCachedOnceUsePanels;
  // The stack this one was pushed into: configured, found when created, or set by a push.
  engine::Ref<PanelStack> mParentPanel;

  PanelStack();

  PanelController* TopPanel() const;
  int StackCount() const;
  bool Contains(const PanelController* pPanel) const;
  // Position in the parent's stack counted from the top (top = 0); 0 without a parent; the
  // parent's count when this one is not in it.
  int Index() const;
  // 1 without a parent; else the parent's count minus Index (the top has the largest order).
  int PanelOrder() const;
  PanelStack* GetRootPanel();
  // Follows the tops down to a panel without children (this stack when it has none).
  PanelStack* GetHighestPanel();
  // The identity number the one-time cache is keyed by.
  int InstanceId() const { return mInstanceId; }

  virtual void PushPanel(PanelController* panel, bool keepCurrentInStack, bool onlyInactivePanel = true,
                         bool sameTimePopAndPush = true);
  // The generic pushes take the configured reference: a prefab is copied first (see CreatePanel)
  // and the panel actually pushed is returned.
  template <class T>
  T* PushPanel(engine::Ref<T>& pPanel, bool keepCurrentInStack, bool onlyInactivePanel = true,
               bool sameTimePopAndPush = true);
  virtual void PopPanel(bool actionSameTime = true);
  virtual void PushPanelToTop(PanelController* panel);
  template <class T>
  T* PushPanelToTop(engine::Ref<T>& pPanel);
  virtual void PopAllThenPush(PanelController* panel);
  virtual void PopTillOneLeft();
  virtual void PopTillNoPanel(PanelController* panel);
  virtual void PopTillPanel(PanelController* panel);
  virtual void PopAllPanels();
  // Closes exactly one panel: the deepest one along the chain of tops.
  virtual void PopChildrenThenParent();
  virtual void OnAnyChildHide(PanelController* pPanel);
  virtual void OnAnyChildShow(PanelController* pPanel);

  // Back handling for the front-ends (Escape, the browser's back): closes the deepest open
  // panel of the front-most root stack that has one. True when a panel was closed; false when
  // nothing was open or the panel to close is locked (the back is then the front-end's).
  static bool HandleBack(engine::Scene& scene);
  // Panels standing in the stacks of the scene's active stacks, every level counted.
  static int OpenCount(engine::Scene& scene);

 protected:
  void Awake() override;

  // Template handling for the generic pushes: a one-time prefab gives a new copy each time (the
  // reference keeps naming the prefab); any other prefab is copied once and the reference then
  // names the copy; a scene panel is returned as it is.
  template <class T>
  T* CreatePanel(engine::Ref<T>& pPanel);
  // A one-time prefab's latest copy when it is a T (else null); any other panel itself.
  template <class T>
  T* GetCachedPanel(T* pOriginal);

  void Log(std::string_view pMessage) const;
  void LogError(std::string_view pMessage) const;
  // A fault of the caller that the stack absorbs (empty pop, locked pop, a second push).
  void LogWarning(std::string_view pMessage) const;

  // Takes the top off the stack without hiding it.
  PanelController* PopTop();

 private:
  PanelController* CreateFrom(PanelController* pOriginal, bool* replaceReference);
  // Drops entries whose panel was destroyed.
  void Prune();
  // The shared body of the bulk pops: takes panels while `more` says so; lockeds go back on top.
  template <class More>
  void TakeWhile(More more, bool showTop);
  void Relayer();

  int mInstanceId;
};

}  // namespace Utilities::Pattern::UI
