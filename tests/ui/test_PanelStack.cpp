// The panel stack: push and pop orders, the hide of the panel below, the notification chain up
// to the root and the re-layering, locks, one-time copies of prefabs, back handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventsFixture.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/panels/PanelController.h"
#include "ui/panels/Prefab.h"
#include "ui/panels/TweenedPanel.h"

namespace {

using Utilities::Pattern::UI::PanelController;
using Utilities::Pattern::UI::PanelStack;

// Writes every notification it receives, as "<receiver> show|hide <panel>".
class RecordingPanel : public PanelController {
 public:
  // Shared by the panels of a test, so one list shows the order between receivers. While it is
  // null nothing is written, as with the prefab copies further down.
  std::vector<std::string>* journal = nullptr;
  // Writes before calling the base, which passes the notification on to the parent panel, so a
  // child's line stands above its parent's. The base call must stay: the chain and the re-layering
  // depend on it.
  void OnAnyChildShow(PanelController* p) override {
    if (journal) journal->push_back(object()->name + " show " + (p ? p->object()->name : "-"));
    PanelController::OnAnyChildShow(p);
  }
  void OnAnyChildHide(PanelController* p) override {
    if (journal) journal->push_back(object()->name + " hide " + (p ? p->object()->name : "-"));
    PanelController::OnAnyChildHide(p);
  }
};

class PanelStackTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    root = Panel("Root", nullptr);
    root->object()->SetActive(true);  // the screen: shown, holding the popups
  }

  // A hidden panel (its object inactive), under `parent` or at the scene root.
  RecordingPanel* Panel(const char* name, engine::Object* parent) {
    engine::Object* o = scene->CreateObject(name, parent);
    // Switched off before the component is added, so the panel starts life hidden and is first
    // activated by a push or by the test itself.
    o->SetActive(false);
    auto* p = o->AddComponent<RecordingPanel>();
    p->journal = &journal;
    return p;
  }
  RecordingPanel* Popup(const char* name) { return Panel(name, root->object()); }

  // Both halves are needed: an object activated by hand is active while IsShowing() stays false.
  static bool Shown(PanelController* p) { return p->object()->activeSelf() && p->IsShowing(); }
  // Lists the stack from the bottom up. The entries are references that turn empty when their
  // panel is destroyed, hence the "(gone)".
  static std::vector<std::string> Names(const PanelStack& s) {
    std::vector<std::string> out;
    for (auto& p : s.panelStack) out.push_back(p ? p->object()->name : "(gone)");
    return out;
  }
  // Three frames let the show and hide routines of panels without effects finish. Panels with
  // effects need longer and use their own frame counts.
  void Settle() { Frames(3); }

  std::vector<std::string> journal;
  RecordingPanel* root = nullptr;
};

TEST_F(PanelStackTest, PushingOverAShownPanelSwapsThemInTheSameCall) {
  auto* a = Popup("A");
  auto* b = Popup("B");
  root->PushPanel(a, false);
  Settle();
  ASSERT_TRUE(Shown(a));
  journal.clear();

  root->PushPanel(b, false);
  // A leaves the stack at once and its hide has started (with no children and no effect it is
  // switched off at once); B is pushed and showing.
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(b->object()->activeSelf());
  EXPECT_FALSE(a->object()->activeSelf());
  // The show is announced inside the push, the hide only once A's routine has finished some frames
  // later.
  EXPECT_EQ(journal, (std::vector<std::string>{"Root show B"}));
  Settle();
  EXPECT_FALSE(a->IsShowing());
  // A's hide completion re-layers the stack later.
  EXPECT_EQ(journal, (std::vector<std::string>{"Root show B", "Root hide A"}));
  // The top of a stack sits at z = -100 and the panel below it at 100, as the kept panel in a
  // later test shows.
  EXPECT_EQ(b->transform().localPosition.z, -100.0f);
}

TEST_F(PanelStackTest, WithoutSameTimeTheNewPanelWaitsForTheHide) {
  auto* a = Popup("A");
  auto* b = Popup("B");
  root->PushPanel(a, false);
  Settle();
  root->PushPanel(b, false, true, /*sameTimePopAndPush=*/false);
  // The push has only started A's hide. B enters the stack when that hide ends, so a caller cannot
  // expect to find it there on return.
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(b->object()->activeSelf());
  Settle();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(Shown(b));
  EXPECT_FALSE(a->object()->activeSelf());
}

TEST_F(PanelStackTest, AKeptPanelComesBackWhenTheOneAboveIsPopped) {
  auto* a = Popup("A");
  auto* b = Popup("B");
  root->PushPanel(a, false);
  Settle();
  root->PushPanel(b, /*keepCurrentInStack=*/true);
  Settle();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(a->object()->activeSelf());
  EXPECT_EQ(a->transform().localPosition.z, 100.0f);
  EXPECT_EQ(b->transform().localPosition.z, -100.0f);
  journal.clear();

  root->PopPanel();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(a->object()->activeSelf());
  // The order follows from the pop: A is shown inside the call, while B's hide is announced when
  // its routine ends, so it comes last.
  EXPECT_EQ(journal.front(), "Root show A");
  Settle();
  EXPECT_TRUE(Shown(a));
  EXPECT_FALSE(b->object()->activeSelf());
  EXPECT_EQ(journal.back(), "Root hide B");
}

TEST_F(PanelStackTest, PushingTheTopOrAShownMemberAgainChangesNothing) {
  auto* a = Popup("A");
  auto* b = Popup("B");
  root->PushPanel(a, false);
  root->PushPanel(b, true);
  Settle();
  journal.clear();
  // Neither value of keepCurrentInStack matters when the panel is already on top: the push returns
  // without a notification.
  root->PushPanel(b, false);  // already the top
  root->PushPanel(b, true);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(journal.empty());

  // A is in the stack but hidden (kept under B); show it by hand, then it counts as active.
  a->object()->SetActive(true);
  // An active member is left at its place even though B lies above it; compare the next test,
  // where A is hidden and gets moved.
  root->PushPanel(a, false);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(journal.empty());
}

TEST_F(PanelStackTest, AHiddenMemberPushedAgainMovesToTheTopOnce) {
  auto* a = Popup("A");
  auto* b = Popup("B");
  root->PushPanel(a, false);
  root->PushPanel(b, true);
  Settle();
  engine::Log::Take();
  root->PushPanel(a, /*keepCurrentInStack=*/true);
  // A stack holds a panel once: A leaves its old place and goes on top of the kept B.
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"B", "A"}));
  EXPECT_TRUE(engine::Log::Contains("was already in the stack"));
  Settle();
  EXPECT_TRUE(Shown(a));
  EXPECT_FALSE(b->object()->activeSelf());
}

TEST_F(PanelStackTest, ALockedTopStaysShownUnderNewPanelsAndCannotBePopped) {
  auto* a = Popup("A");
  auto* b = Popup("B");
  root->PushPanel(a, false);
  Settle();
  a->Lock(true);
  // keepCurrentInStack is false, yet the lock on A wins: A is neither taken off nor hidden.
  root->PushPanel(b, false);
  Settle();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(Shown(b));

  root->PopPanel();
  Settle();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(Shown(a));
  engine::Log::Take();
  root->PopPanel();
  Settle();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(engine::Log::Contains("is locked"));
  // A panel with a locked child is locked too.
  a->Lock(false);
  auto* inner = Panel("Inner", a->object());
  a->PushPanel(inner, false);
  // A itself was unlocked above, so the refusal comes from the child: CanPop() has to look down
  // the child stack as well.
  inner->Lock(true);
  EXPECT_FALSE(a->CanPop());
}

TEST_F(PanelStackTest, PopOnAnEmptyStackWarnsAndDoesNothing) {
  engine::Log::Take();
  root->PopPanel();
  root->PopPanel(false);
  EXPECT_EQ(root->StackCount(), 0);
  EXPECT_TRUE(engine::Log::Contains("the stack is empty"));
  EXPECT_TRUE(journal.empty());
}

TEST_F(PanelStackTest, PopTillOneLeftPutsLockedPanelsBackOnTop) {
  auto* a = Popup("A");
  auto* l = Popup("L");
  auto* c = Popup("C");
  root->PushPanel(a, true);
  root->PushPanel(l, true);
  root->PushPanel(c, true);
  Settle();
  l->Lock(true);
  EXPECT_FALSE(Shown(l));  // kept under C, hidden
  journal.clear();

  // C and L are taken off until A is left, then the locked L is put back, giving A, L.
  root->PopTillOneLeft();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "L"}));
  EXPECT_TRUE(l->object()->activeSelf());  // shown again: it is the top now
  EXPECT_FALSE(c->object()->activeSelf());
  // One show for the new top, then one hide for the last panel taken (L).
  EXPECT_EQ(journal, (std::vector<std::string>{"Root show L", "Root hide L"}));
  Settle();
  EXPECT_FALSE(c->object()->activeSelf());
  EXPECT_EQ(l->transform().localPosition.z, -100.0f);
  EXPECT_EQ(a->transform().localPosition.z, 100.0f);
}

TEST_F(PanelStackTest, BulkPopsKeepLockedPanelsInTheirOrder) {
  auto* a = Popup("A");
  auto* l1 = Popup("L1");
  auto* b = Popup("B");
  auto* l2 = Popup("L2");
  for (PanelController* p : {static_cast<PanelController*>(a), static_cast<PanelController*>(l1),
                             static_cast<PanelController*>(b), static_cast<PanelController*>(l2)})
    root->PushPanel(p, true);
  Settle();
  l1->Lock(true);
  l2->Lock(true);
  // Popping from the top meets L2 before L1, so putting them back in that order would give L2, L1.
  // The original order has to be restored.
  root->PopAllPanels();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"L1", "L2"}));
  Settle();
  EXPECT_FALSE(a->object()->activeSelf());
  EXPECT_FALSE(b->object()->activeSelf());
  // PopAllPanels shows nothing afterwards.
  EXPECT_FALSE(l1->object()->activeSelf());
}

TEST_F(PanelStackTest, PopTillPanelAndTillNoPanel) {
  auto* a = Popup("A");
  auto* b = Popup("B");
  auto* c = Popup("C");
  root->PushPanel(a, true);
  root->PushPanel(b, true);
  root->PushPanel(c, true);
  Settle();
  auto* stranger = Panel("Stranger", nullptr);
  // Both calls must first check that the panel is in the stack; without that, looking for a
  // stranger would empty the whole stack.
  root->PopTillPanel(stranger);
  root->PopTillNoPanel(stranger);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B", "C"}));

  // PopTillPanel stops with B on top, PopTillNoPanel below takes B off too. In both cases the new
  // top is shown within the call.
  root->PopTillPanel(b);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(b->object()->activeSelf());
  root->PopTillNoPanel(b);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(a->object()->activeSelf());
  Settle();  // C's hide finishes first
  root->PopAllThenPush(c);
  Settle();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"C"}));
  EXPECT_TRUE(Shown(c));
  EXPECT_FALSE(a->object()->activeSelf());
}

TEST_F(PanelStackTest, NotificationsTravelToTheRootAndEveryLevelRelayers) {
  auto* popup = Popup("Popup");
  root->PushPanel(popup, false);
  Settle();
  auto* sub1 = Panel("Sub1", popup->object());
  auto* sub2 = Panel("Sub2", popup->object());
  journal.clear();
  popup->PushPanel(sub1, true);
  popup->PushPanel(sub2, true);
  // The parent hears it first, then the child level.
  EXPECT_EQ(journal, (std::vector<std::string>{"Popup show Sub1", "Root show Sub1", "Popup show Sub2",
                                                "Root show Sub2"}));
  EXPECT_EQ(sub2->mParentPanel.get(), popup);
  EXPECT_EQ(popup->GetRootPanel(), root);
  EXPECT_EQ(root->GetHighestPanel(), sub2);
  // Index() counts from the top of the panel's own stack, so the newest is 0 and the one below it
  // 1.
  EXPECT_EQ(sub2->Index(), 0);
  EXPECT_EQ(sub1->Index(), 1);
  EXPECT_EQ(sub2->PanelOrder(), 2);
  EXPECT_EQ(sub2->transform().localPosition.z, -100.0f);
  EXPECT_EQ(sub1->transform().localPosition.z, 100.0f);
  // The z values are local to the parent, so the popup and its top child both have -100 and the
  // offsets add up with depth.
  EXPECT_EQ(popup->transform().localPosition.z, -100.0f);
}

TEST_F(PanelStackTest, HidingAPanelClosesItsChildrenFirst) {
  auto* popup = Popup("Popup");
  root->PushPanel(popup, false);
  Settle();
  auto* sub = Panel("Sub", popup->object());
  popup->PushPanel(sub, false);
  Settle();
  bool hidden = false;
  // Called directly, not through a pop. The popup's own stack is emptied at once, but the popup
  // stays active until the child's hide is done.
  popup->Hide([&] { hidden = true; });
  EXPECT_EQ(popup->StackCount(), 0);
  EXPECT_TRUE(popup->object()->activeSelf());  // still waiting for the child
  Settle();
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(sub->object()->activeSelf());
  EXPECT_FALSE(popup->object()->activeSelf());
}

TEST_F(PanelStackTest, BackClosesTheDeepestPanelFirst) {
  auto* popup = Popup("Popup");
  root->PushPanel(popup, false);
  Settle();
  auto* sub = Panel("Sub", popup->object());
  popup->PushPanel(sub, false);
  Settle();

  root->Back();  // a root without a parent passes the back to its top child
  EXPECT_EQ(popup->StackCount(), 0);
  EXPECT_EQ(root->StackCount(), 1);
  Settle();
  // The static form finds the open panel from the scene by itself, and its result tells the caller
  // whether the back was used up.
  EXPECT_TRUE(PanelStack::HandleBack(*scene));
  EXPECT_EQ(root->StackCount(), 0);
  Settle();
  EXPECT_FALSE(PanelStack::HandleBack(*scene));  // nothing open: the back is the front-end's
  root->Back();                                  // a root without children: nothing
  EXPECT_EQ(PanelStack::OpenCount(*scene), 0);
}

TEST_F(PanelStackTest, BackOnALockedPanelIsNotConsumed) {
  auto* popup = Popup("Popup");
  root->PushPanel(popup, false);
  Settle();
  popup->Lock(true);
  // The lock stops the pop, and false tells the caller that nothing was closed.
  EXPECT_FALSE(PanelStack::HandleBack(*scene));
  EXPECT_EQ(root->StackCount(), 1);
}

TEST_F(PanelStackTest, ShowOnAnActivePanelCallsNothing) {
  auto* a = Popup("A");
  a->object()->SetActive(true);
  int calls = 0;
  a->onWillShow = [&] { ++calls; };
  a->onDidShow = [&] { ++calls; };
  // Show() turns back when the object is already active, so even the callback passed to it is
  // dropped and IsShowing() stays false. Code waiting on that callback would wait in vain.
  a->Show([&] { ++calls; });
  Settle();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(a->IsShowing());
}

TEST_F(PanelStackTest, CallbacksComeInTheirOrder) {
  auto* a = Popup("A");
  std::vector<std::string> order;
  a->onWillShow = [&] { order.push_back("willShow"); };
  a->onDidShow = [&] { order.push_back("didShow"); };
  a->onWillHide = [&] { order.push_back("willHide"); };
  a->onDidHide = [&] { order.push_back("didHide"); };
  a->Show([&] { order.push_back("showArg"); });
  EXPECT_TRUE(a->IsShowing());
  EXPECT_TRUE(a->IsTransiting());
  Settle();
  EXPECT_FALSE(a->IsTransiting());
  a->Hide([&] { order.push_back("hideArg"); });
  Settle();
  // The callback passed as an argument runs before the member one, on show and hide alike.
  EXPECT_EQ(order, (std::vector<std::string>{"willShow", "showArg", "didShow", "willHide", "hideArg", "didHide"}));
  EXPECT_FALSE(a->IsShowing());
}

// A one-time prefab: a popup built by a template, so each push can make a fresh copy.
class OneTimePanelTest : public PanelStackTest {
 protected:
  engine::Object* MakePrefab(bool useOnce) {
    // useOnce is captured by value, since the builder outlives this function and runs again for
    // each copy.
    return ui::Prefab::Make(*scene, "Toast", [useOnce](engine::Scene& s, engine::Object* parent) {
      engine::Object* o = s.CreateObject("Toast", parent);
      auto* p = o->AddComponent<RecordingPanel>();
      p->useOnce = useOnce;
      return o;
    });
  }
};

TEST_F(OneTimePanelTest, EachPushMakesACopyThatIsDestroyedAfterItHides) {
  engine::Ref<RecordingPanel> prefab(MakePrefab(true)->GetComponent<RecordingPanel>());
  ASSERT_TRUE(prefab);
  EXPECT_FALSE(prefab->IsActiveAndEnabled());

  RecordingPanel* first = root->PushPanel(prefab, false);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, prefab.get());
  EXPECT_EQ(prefab.get()->object()->name, "Toast");  // the reference still names the prefab
  Settle();
  RecordingPanel* second = root->PushPanel(prefab, false);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(root->mCachedOnceUsePanels.at(prefab->InstanceId()).get(), second);

  // A Ref turns false when its object is destroyed, while the raw pointer would be left dangling,
  // so the waiting is done on the Ref.
  engine::Ref<RecordingPanel> firstRef(first);
  Frames(2);  // hidden (the hide routine's frame)...
  EXPECT_TRUE(firstRef);
  EXPECT_FALSE(firstRef->IsShowing());
  FramesUntil([&] { return !firstRef; }, 60);
  EXPECT_FALSE(firstRef);  // ...and gone 0.1 s later
  EXPECT_GE(engine::Time::time(), 0.1);
  root->PopPanel();
  engine::Ref<RecordingPanel> secondRef(second);
  FramesUntil([&] { return !secondRef; }, 60);
  EXPECT_FALSE(secondRef);
}

TEST_F(OneTimePanelTest, APrefabThatIsNotOneTimeIsCopiedOnceAndTheReferenceFollows) {
  engine::Ref<RecordingPanel> ref(MakePrefab(false)->GetComponent<RecordingPanel>());
  // Remembered here because the push rewrites ref to point at the copy, which is how later pushes
  // find the same panel.
  RecordingPanel* prefab = ref.get();
  RecordingPanel* copy = root->PushPanel(ref, false);
  EXPECT_NE(copy, prefab);
  EXPECT_EQ(ref.get(), copy);
  root->PopPanel();
  Settle();
  EXPECT_EQ(root->PushPanel(ref, false), copy);
}

TEST_F(OneTimePanelTest, AOneTimeScenePanelWarnsAndIsUsedAsItIs) {
  engine::Ref<RecordingPanel> placed(Popup("Placed"));
  // Created straight in the scene rather than by Prefab::Make, so there is no builder behind it
  // and the push falls back to the panel itself.
  placed->useOnce = true;
  engine::Log::Take();
  RecordingPanel* pushed = root->PushPanel(placed, false);
  EXPECT_TRUE(engine::Log::Contains("One time use panel should be prefab!"));
  EXPECT_EQ(pushed, placed.get());  // no template to copy from
}

TEST_F(OneTimePanelTest, AnEmptyReferencePushesNothing) {
  engine::Ref<RecordingPanel> missing;
  engine::Log::Take();
  EXPECT_EQ(root->PushPanel(missing, false), nullptr);
  EXPECT_EQ(root->PushPanelToTop(missing), nullptr);
  EXPECT_EQ(root->StackCount(), 0);
  EXPECT_TRUE(engine::Log::Contains("reference is empty"));
}

TEST_F(PanelStackTest, AnAlonePanelPushedToTopSwitchesTheOthersOff) {
  auto* a = Popup("A");
  auto* b = Popup("B");
  root->PushPanel(a, false);
  Settle();
  b->isAlone = true;
  // A stays in the stack under B; isAlone only switches its object off.
  root->PushPanelToTop(b);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(a->object()->activeSelf());
  EXPECT_TRUE(b->object()->activeSelf());
}

TEST_F(PanelStackTest, AChildStackFindsItsParentPanelWhenCreated) {
  auto* popup = Popup("Popup");
  engine::Object* inner = scene->CreateObject("Inner", popup->object());
  auto* stack = inner->AddComponent<PanelStack>();
  // Activation starts both components. Each looks upward from its own object for a panel: the
  // inner stack finds the popup, and the popup, skipping itself, finds the root.
  popup->object()->SetActive(true);
  EXPECT_EQ(stack->mParentPanel.get(), popup);
  EXPECT_EQ(popup->mParentPanel.get(), root);  // found above it, never itself
}

TEST_F(PanelStackTest, APanelWithEffectsPopsInAndTakesNoPressesMeanwhile) {
  engine::Object* o = scene->CreateObject("Fancy", root->object());
  o->SetActive(false);
  auto* fancy = o->AddComponent<Utilities::Pattern::UI::TweenedPanel>();
  // 0.2 s is 12 frames at 60 a second: six are half way, the 18 reached by the second wait are
  // past the end, and the 20 after the pop cover the whole shrink.
  fancy->fxDuration = 0.2f;
  auto* close = scene->CreateObject("Close", o)->AddComponent<engine::Button>();
  root->PushPanel(fancy, false);
  EXPECT_LT(o->transform.localScale.x, 1.0f);
  // Presses are blocked by making the panel's buttons not interactable, from the start of the
  // pop-in to its end and again while it shrinks.
  EXPECT_FALSE(close->interactable);
  EXPECT_TRUE(fancy->IsTransiting());
  Frames(6);  // 0.1 s: half way
  EXPECT_TRUE(fancy->IsTransiting());
  Frames(12);
  EXPECT_FALSE(fancy->IsTransiting());
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.0f);
  EXPECT_TRUE(close->interactable);

  root->PopPanel();
  EXPECT_TRUE(o->activeSelf());  // shrinking first
  EXPECT_FALSE(close->interactable);
  Frames(20);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(fancy->IsShowing());
}

TEST_F(PanelStackTest, AHideDuringThePopInEndsBothEffects) {
  engine::Object* o = scene->CreateObject("Fancy", root->object());
  o->SetActive(false);
  auto* fancy = o->AddComponent<Utilities::Pattern::UI::TweenedPanel>();
  bool shown = false, hidden = false;
  fancy->Show([&] { shown = true; });
  Frames(3);
  // Cuts into the pop-in. The hide must end it and still deliver its callback, so that whoever
  // waits for the show is not left hanging.
  fancy->Hide([&] { hidden = true; });
  Frames(40);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(fancy->IsTransiting());
}

}  // namespace
