/*
 * Keeps an ordered list of panels and decides which are shown, hidden and layered as panels are
 * pushed and popped. A push or pop updates the list, calls Show or Hide on the panels concerned,
 * then sends OnAnyChildShow or OnAnyChildHide up the parent links, where each level resets its
 * panels' depth. Entries are weak in effect: a destroyed panel leaves an empty reference, so code
 * that changes the list prunes first and the const queries skip such entries. Walks along parents
 * or tops stop after kMaxDepth steps, so a cycle of links cannot hang them.
 */
#include "ui/panels/PanelStack.h"

#include <algorithm>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/panels/PanelController.h"
#include "ui/panels/Prefab.h"

namespace Utilities::Pattern::UI {
namespace {

constexpr float kBackZ = 100.0f;
constexpr float kTopZ = -100.0f;
// Parent links are set by pushes; a chain longer than this is a cycle someone made.
constexpr int kMaxDepth = 64;

// Ids start at 1 and count up with each stack constructed. CreateFrom uses the original's id as
// its key in mCachedOnceUsePanels.
int NextInstanceId() {
  static int next = 0;
  return ++next;
}

}  // namespace

PanelStack::PanelStack() : mInstanceId(NextInstanceId()) {}

void PanelStack::Awake() {
  // A parent that was configured or set by an earlier push wins over the one found by searching
  // the hierarchy.
  if (mParentPanel) return;
  // The nearest panel on this object or above it, never this one itself.
  for (engine::Object* o = object(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* p = dynamic_cast<PanelController*>(c.get()); p && p != this) {
        mParentPanel = p;
        return;
      }
}

void PanelStack::Prune() {
  panelStack.erase(std::remove_if(panelStack.begin(), panelStack.end(),
                                  [](const engine::Ref<PanelController>& p) { return !p; }),
                   panelStack.end());
}

// Skips empty references instead of pruning, since this is const; the back of the vector may be a
// destroyed panel.
PanelController* PanelStack::TopPanel() const {
  for (auto it = panelStack.rbegin(); it != panelStack.rend(); ++it)
    if (PanelController* p = it->get()) return p;
  return nullptr;
}

int PanelStack::StackCount() const {
  return int(std::count_if(panelStack.begin(), panelStack.end(),
                           [](const engine::Ref<PanelController>& p) { return bool(p); }));
}

bool PanelStack::Contains(const PanelController* pPanel) const {
  return pPanel && std::any_of(panelStack.begin(), panelStack.end(),
                               [pPanel](const engine::Ref<PanelController>& p) { return p.get() == pPanel; });
}

int PanelStack::Index() const {
  PanelStack* parent = mParentPanel.get();
  if (!parent) return 0;
  int fromTop = 0;
  for (auto it = parent->panelStack.rbegin(); it != parent->panelStack.rend(); ++it) {
    // Destroyed entries do not count as positions, which keeps this in step with StackCount, used
    // by PanelOrder.
    if (!*it) continue;
    if (it->get() == this) return fromTop;
    ++fromTop;
  }
  return parent->StackCount();
}

int PanelStack::PanelOrder() const {
  PanelStack* parent = mParentPanel.get();
  // With live panels A, B, C pushed in that order, C has Index 0 and order 3, while A has Index 2
  // and order 1. A panel its parent does not hold gets Index 3 and so order 0.
  return parent ? parent->StackCount() - Index() : 1;
}

PanelStack* PanelStack::GetRootPanel() {
  PanelStack* s = this;
  for (int i = 0; i < kMaxDepth && s->mParentPanel; ++i) s = s->mParentPanel.get();
  return s;
}

PanelStack* PanelStack::GetHighestPanel() {
  PanelStack* s = this;
  for (int i = 0; i < kMaxDepth; ++i) {
    PanelController* top = s->TopPanel();
    if (!top) break;
    s = top;
  }
  return s;
}

PanelController* PanelStack::PopTop() {
  // Pruning first makes back() a live panel, so a null result means that the stack is empty.
  Prune();
  if (panelStack.empty()) return nullptr;
  PanelController* p = panelStack.back().get();
  panelStack.pop_back();
  return p;
}

// Replaces or covers the current top. With A and B stacked, pushing C gives A, C when
// keepCurrentInStack is false and A, B, C when it is true; B is hidden in both cases if it was
// showing. sameTimePopAndPush chooses between showing C at once and waiting for B's Hide to call
// back.
void PanelStack::PushPanel(PanelController* panel, bool keepCurrentInStack, bool onlyInactivePanel,
                           bool sameTimePopAndPush) {
  Prune();
  if (!panel) {
    LogError("PushPanel: no panel given");
    return;
  }
  // With onlyInactivePanel, a panel that is already stacked and active stays where it is, even if
  // it is not on top.
  if (onlyInactivePanel && panel->object()->activeSelf() && Contains(panel)) return;
  PanelController* current = TopPanel();
  if (current == panel) return;
  // A locked top may be neither hidden nor popped, so the new panel is laid over it, whatever
  // keepCurrentInStack says.
  if (current && !current->CanPop()) {
    PushPanelToTop(panel);
    return;
  }
  if (Contains(panel)) {
    // A stack holds a panel once: the older entry gives way to the new top.
    LogWarning("'" + panel->object()->name + "' was already in the stack; it moves to the top");
    // The current top differs from the pushed panel here, so this removal leaves it at the back,
    // where the later PopTop expects it.
    panelStack.erase(std::remove_if(panelStack.begin(), panelStack.end(),
                                    [panel](const engine::Ref<PanelController>& p) { return p.get() == panel; }),
                     panelStack.end());
  }
  // Linked before Show, so notifications sent from the panel while it is being shown can already
  // climb to this stack.
  panel->mParentPanel = this;

  if (current && current->IsShowing()) {
    // The callbacks may run after any of these panels is destroyed, so they hold references that
    // are tested on use, not raw pointers.
    engine::Ref<PanelStack> self(this);
    engine::Ref<PanelController> hidden(current), next(panel);
    if (!sameTimePopAndPush) {
      // The new panel joins the list only inside this callback; until then the old one is still
      // the top.
      current->Hide([self, hidden, next, keepCurrentInStack] {
        PanelStack* s = self.get();
        if (!s) return;
        // Pops only if the hidden panel is still on top; otherwise a panel pushed in the meantime
        // would be taken off instead.
        if (!keepCurrentInStack && hidden && s->TopPanel() == hidden.get()) s->PopTop();
        if (PanelController* n = next.get()) {
          s->panelStack.emplace_back(n);
          n->Show();
          s->OnAnyChildShow(n);
        }
        s->OnAnyChildHide(hidden.get());
      });
      return;
    }
    // Here the callback only notifies. The list changes right below, without waiting for the hide
    // to finish.
    current->Hide([self, hidden] {
      if (PanelStack* s = self.get()) s->OnAnyChildHide(hidden.get());
    });
  }
  // Also reached when the current top was not showing: there is nothing to hide, so
  // sameTimePopAndPush makes no difference.
  if (current && !keepCurrentInStack) PopTop();
  panelStack.emplace_back(panel);
  panel->Show();
  OnAnyChildShow(panel);
}

// Adds the panel above the others without calling Hide on them or asking CanPop, which is why
// PushPanel uses it over a locked top.
void PanelStack::PushPanelToTop(PanelController* panel) {
  Prune();
  if (!panel) {
    LogError("PushPanelToTop: no panel given");
    return;
  }
  if (TopPanel() == panel) return;
  // An isAlone panel switches the other panels' objects off directly, without Hide or its
  // callback. They keep their places in the stack. If the panel itself is already stacked it is
  // switched off too, before Show below.
  if (panel->isAlone)
    for (auto& p : panelStack)
      if (p) p->object()->SetActive(false);
  if (Contains(panel))
    panelStack.erase(std::remove_if(panelStack.begin(), panelStack.end(),
                                    [panel](const engine::Ref<PanelController>& p) { return p.get() == panel; }),
                     panelStack.end());
  panelStack.emplace_back(panel);
  panel->mParentPanel = this;
  panel->Show();
  OnAnyChildShow(panel);
}

void PanelStack::PopPanel(bool actionSameTime) {
  Prune();
  PanelController* top = TopPanel();
  if (!top) {
    LogWarning("PopPanel: the stack is empty");
    return;
  }
  if (!top->CanPop()) {
    LogWarning("PopPanel: '" + top->object()->name + "' is locked");
    return;
  }
  // Taken off the list before Hide is called, so TopPanel already names the panel underneath when
  // the callback runs.
  PanelController* popped = PopTop();
  if (popped->IsShowing()) {
    engine::Ref<PanelStack> self(this);
    engine::Ref<PanelController> gone(popped);
    if (!actionSameTime) {
      popped->Hide([self, gone] {
        PanelStack* s = self.get();
        if (!s) return;
        // The next panel is looked up when the hide ends, not when the pop began, so pushes and
        // pops made in between are respected.
        if (PanelController* next = s->TopPanel(); next && !next->IsShowing()) {
          next->Show();
          s->OnAnyChildShow(next);
        }
        s->OnAnyChildHide(gone.get());
      });
      return;
    }
    popped->Hide([self, gone] {
      if (PanelStack* s = self.get()) s->OnAnyChildHide(gone.get());
    });
  }
  if (PanelController* next = TopPanel(); next && !next->IsShowing()) {
    next->Show();
    OnAnyChildShow(next);
  }
}

// Takes panels from the top while more() holds, asking it again before each one. Panels that can
// be popped are hidden; locked ones wait in setAside, outside the stack, so the loop gets past
// them and still ends.
template <class More>
void PanelStack::TakeWhile(More more, bool showTop) {
  Prune();
  std::vector<PanelController*> setAside;
  PanelController* last = nullptr;
  while (!panelStack.empty() && more()) {
    PanelController* p = PopTop();
    if (!p) break;
    last = p;
    if (p->CanPop())
      p->Hide();
    else
      setAside.push_back(p);
  }
  // setAside was filled from the top down, so walking it backwards restores the old order: if X
  // lay above Y, Y goes back first and X ends on top again.
  for (auto it = setAside.rbegin(); it != setAside.rend(); ++it) panelStack.emplace_back(*it);
  if (showTop)
    if (PanelController* top = TopPanel(); top && !top->IsShowing()) {
      top->Show();
      OnAnyChildShow(top);
    }
  // One hide notification covers the whole run and carries the last panel taken.
  if (last) OnAnyChildHide(last);
}

void PanelStack::PopAllPanels() {
  TakeWhile([] { return true; }, false);
}

// Locked panels can leave more than one. With A, locked B and C, C is hidden and B set aside; the
// count is then 1, the loop stops, and B returns above A.
void PanelStack::PopTillOneLeft() {
  // Lockeds taken off are out of the stack until the loop ends, so the count keeps falling.
  TakeWhile([this] { return StackCount() > 1; }, true);
}

void PanelStack::PopTillNoPanel(PanelController* panel) {
  if (!Contains(panel)) return;
  bool taken = false;
  TakeWhile(
      [this, panel, &taken] {
        // The test runs before each pop, so the flag lets the loop take the named panel itself and
        // stop on the next call.
        if (taken) return false;
        taken = TopPanel() == panel;
        return true;
      },
      true);
}

void PanelStack::PopTillPanel(PanelController* panel) {
  // Without this check a panel that is not stacked would never become the top, and the loop would
  // empty the stack.
  if (!Contains(panel)) return;
  TakeWhile([this, panel] { return TopPanel() != panel; }, true);
}

// Locked panels survive PopAllPanels, in which case PushPanel lays the new panel over them.
void PanelStack::PopAllThenPush(PanelController* panel) {
  PopAllPanels();
  PushPanel(panel, false, true, true);
}

void PanelStack::PopChildrenThenParent() {
  PanelStack* s = this;
  for (int i = 0; i < kMaxDepth; ++i) {
    PanelController* top = s->TopPanel();
    if (!top) return;
    // The top has no children, so s is the deepest stack in use and its top is the panel to close.
    // If the root holds A and A holds B and C, C is popped from A.
    if (top->StackCount() == 0) {
      s->PopPanel(true);
      return;
    }
    s = top;
  }
  LogError("PopChildrenThenParent: the chain of panels is too deep");
}

namespace {
// Guards the walk to the root against a cycle of parent links.
int g_notifyDepth = 0;
}  // namespace

void PanelStack::OnAnyChildShow(PanelController* pPanel) {
  // The counter is shared by the show and hide walks and goes up once per nested call, so a cycle
  // of parent links ends after kMaxDepth levels. Because the parent is called first, the layers
  // are reset from the root downwards.
  if (g_notifyDepth >= kMaxDepth) return;
  ++g_notifyDepth;
  if (PanelStack* parent = mParentPanel.get()) parent->OnAnyChildShow(pPanel);
  --g_notifyDepth;
  Relayer();
}

void PanelStack::OnAnyChildHide(PanelController* pPanel) {
  if (g_notifyDepth >= kMaxDepth) return;
  ++g_notifyDepth;
  if (PanelStack* parent = mParentPanel.get()) parent->OnAnyChildHide(pPanel);
  --g_notifyDepth;
  Relayer();
}

void PanelStack::Relayer() {
  Prune();
  if (panelStack.empty()) return;
  // Safe to dereference only because Prune has just dropped the empty references. The back entry
  // gets kBackZ here too and is corrected on the next line.
  for (auto& p : panelStack) p->transform().localPosition.z = kBackZ;
  panelStack.back()->transform().localPosition.z = kTopZ;
}

PanelController* PanelStack::CreateFrom(PanelController* original, bool* replaceReference) {
  *replaceReference = false;
  engine::Object* o = original->object();
  const bool prefab = ui::Prefab::IsPrefab(o);
  // An ordinary scene panel is used directly; only prefabs and one-time panels go on to be copied.
  if (!original->useOnce && !prefab) return original;
  if (original->useOnce && !prefab) LogWarning("One time use panel should be prefab!");
  engine::Object* copyObject = ui::Prefab::Instantiate(o, object());
  PanelController* copy = nullptr;
  // Requires the exact dynamic type of the original, so a base or derived controller on the same
  // object is not mistaken for the copy.
  if (copyObject)
    for (auto& c : copyObject->components())
      if (auto* p = dynamic_cast<PanelController*>(c.get()); p && typeid(*p) == typeid(*original)) copy = p;
  if (!copy) {
    // A scene panel built without a template cannot be copied: it is pushed itself.
    LogError("'" + o->name + "' cannot be copied; the panel itself is used");
    if (copyObject) scene()->Destroy(copyObject);
    return prefab ? nullptr : original;
  }
  copyObject->SetActive(false);
  if (original->useOnce) {
    copy->useOnce = true;
    copy->Init();
    // Each new copy overwrites the previous one under the prefab's id. replaceReference stays
    // false, so the caller's reference goes on naming the prefab and the next push copies it
    // again.
    mCachedOnceUsePanels[original->InstanceId()] = copy;
  } else {
    *replaceReference = true;
    copy->Init();
  }
  return copy;
}

void PanelStack::Log(std::string_view pMessage) const {
  engine::Log::Info("<color=yellow>[<b>" + object()->name + "</b>]:</color> " + std::string(pMessage));
}

void PanelStack::LogWarning(std::string_view pMessage) const {
  engine::Log::Warning("<color=yellow>[<b>" + object()->name + "</b>]:</color> " + std::string(pMessage));
}

void PanelStack::LogError(std::string_view pMessage) const {
  engine::Log::Error("<color=red>[<b>" + object()->name + "</b>]:</color> " + std::string(pMessage));
}

bool PanelStack::HandleBack(engine::Scene& scene) {
  // The front-most root: of the active roots with an open panel, the one created last.
  PanelStack* root = nullptr;
  for (PanelStack* s : scene.FindObjectsOfType<PanelStack>())
    if (!s->mParentPanel && s->StackCount() > 0 && !ui::Prefab::IsPrefab(s->object())) root = s;
  if (!root) return false;
  // Follows the same chain of tops as PopChildrenThenParent to find the stack that will lose a
  // panel.
  PanelStack* owner = root;
  for (int i = 0; i < kMaxDepth; ++i) {
    PanelController* top = owner->TopPanel();
    if (!top || top->StackCount() == 0) break;
    owner = top;
  }
  const int before = owner->StackCount();
  root->PopChildrenThenParent();
  // PopPanel shortens the list before it calls Hide, so the count tells at once whether a panel
  // was closed, even if hiding takes time. A locked panel leaves the count unchanged.
  return owner->StackCount() < before;
}

int PanelStack::OpenCount(engine::Scene& scene) {
  int n = 0;
  for (PanelStack* s : scene.FindObjectsOfType<PanelStack>()) n += s->StackCount();
  return n;
}

}  // namespace Utilities::Pattern::UI
