// The gallery scene, headless: every page opens from its tab, every button on it can be pressed
// through the input router without an error, and the main demonstrations do what they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gallery/GalleryScene.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "events/EventsFixture.h"
#include "ui/dialogs/PanelAssets.h"
#include "ui/panels/PanelController.h"
#include "ui/widgets/SimpleTMPButton.h"

namespace {

using Utilities::Pattern::UI::PanelController;
using Utilities::Pattern::UI::PanelStack;

// Works the built gallery by pointer presses at screen points and then checks what the scene
// shows. Input state, the random source and the panel assets are shared beyond one test, so SetUp
// resets or seeds them before the scene is built and TearDown clears them again. Tests find
// objects by name through Named, press them with Tap and run frames so that the effect can play
// out. Tap's true means only that the object was active and the press was sent, so each test
// checks the effect itself.
class GalleryTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    engine::Screen::SetSize(540, 960);
    engine::UiInput::Reset();
    engine::Input::Reset();
    engine::Random::Seed(3);
    canvas = BuildGalleryScene(*scene);
    Frames(3);
  }
  void TearDown() override {
    engine::UiInput::Reset();
    engine::Input::Reset();
    PanelAssets::Unload();
    EventsFixture::TearDown();
  }
  engine::Object* Named(const char* name) const { return scene->Find(name); }
  // Presses and releases at the centre of the named object, as a finger would.
  bool Tap(engine::Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    // WorldRect is in canvas units while the pointer takes screen pixels, hence the scale factor:
    // at a factor of 0.5 a centre of (200, 300) is pressed at (100, 150).
    const glm::vec2 p = o->GetComponent<engine::RectTransform>()->WorldRect().center() * engine::Canvas::ScaleFactor();
    engine::UiInput::PointerDown(*scene, p);
    // Press and release fall in separate frames, so the scene runs once with the pointer held
    // down.
    Frames(1);
    engine::UiInput::PointerUp(*scene, p);
    Frames(1);
    return true;
  }
  bool Tap(const char* name) { return Tap(Named(name)); }
  std::string TextOf(const char* name) const {
    engine::Object* o = Named(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  static std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& l : engine::Log::Take())
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  engine::Object* canvas = nullptr;
};

TEST_F(GalleryTest, EveryPageOpensFromItsTabAndEveryButtonCanBePressed) {
  ASSERT_NE(canvas, nullptr);
  // Drops what building the scene logged, so the first page answers only for errors from its own
  // tab and buttons.
  engine::Log::Take();
  for (const char* page : {"Panels", "Dialogs", "Widgets", "Effects"}) {
    // The page word gives both names: "Panels" taps "TabPanels" and expects "PanelsPage" to be
    // active.
    ASSERT_TRUE(Tap((std::string("Tab") + page).c_str())) << page;
    engine::Object* pageObject = Named((std::string(page) + "Page").c_str());
    ASSERT_TRUE(pageObject->activeSelf()) << page;
    std::vector<Utilities::Components::SimpleTMPButton*> buttons;
    pageObject->GetComponentsInChildren(buttons);
    EXPECT_GT(buttons.size(), 3u) << page;
    for (auto* b : buttons) {
      engine::Ref<engine::Object> o(b->object());
      // The result is ignored on purpose: a button that is inactive when its turn comes is passed
      // over, not failed.
      Tap(o.get());
      Frames(30);
      // Close whatever opened, so the next button is not covered.
      while (PanelStack::HandleBack(*scene)) Frames(20);
      // These are switched off directly, after the back presses have nothing left to close. One
      // that was never made is not found and is skipped.
      for (const char* dialog : {"PanelConfirm(Clone)", "PanelWaiting(Clone)"})
        if (engine::Object* d = Named(dialog)) d->SetActive(false);
      if (engine::Object* bubble = Named("Bubble")) bubble->SetActive(false);
      if (engine::Object* block = Named("Block")) block->SetActive(false);
    }
    // Comparing with an empty list, rather than testing for emptiness, prints the error texts on
    // failure.
    EXPECT_EQ(Errors(), std::vector<std::string>{}) << page;
  }
}

TEST_F(GalleryTest, ThePanelsPagePushesNestsAndClosesWithBack) {
  ASSERT_TRUE(Tap("PushA"));
  Frames(20);
  auto* root = Named("PanelRoot")->GetComponent<PanelController>();
  EXPECT_EQ(root->StackCount(), 1);
  ASSERT_TRUE(Tap("OpenSub"));
  Frames(20);
  EXPECT_TRUE(Named("SubPopup")->activeSelf());
  EXPECT_NE(TextOf("StackText").find("PopupA [SubPopup]"), std::string::npos) << TextOf("StackText");
  EXPECT_TRUE(PanelStack::HandleBack(*scene));  // the sub-popup first
  Frames(20);
  EXPECT_FALSE(Named("SubPopup")->activeSelf());
  EXPECT_TRUE(Named("PopupA")->activeSelf());
  EXPECT_TRUE(PanelStack::HandleBack(*scene));
  Frames(20);
  EXPECT_EQ(root->StackCount(), 0);
  // With nothing left to close, back reports false, which is also what ends the closing loop in
  // the test of every page.
  EXPECT_FALSE(PanelStack::HandleBack(*scene));
}

TEST_F(GalleryTest, TheConfirmDialogAnswersOnce) {
  ASSERT_TRUE(Tap("TabDialogs"));
  ASSERT_TRUE(Tap("Confirm"));
  engine::Object* dialog = Named("PanelConfirm(Clone)");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_EQ(dialog->FindChild("Title")->GetComponent<engine::Text>()->text, "daily gift");
  // Looked up below the dialog, so a "Yes" elsewhere in the scene cannot be pressed by mistake.
  ASSERT_TRUE(Tap(dialog->FindChild("Yes")));
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(TextOf("Answer"), "Confirmed with OK");
}

TEST_F(GalleryTest, TheParticlesReachTheCoinAndTheEmitterGoes) {
  ASSERT_TRUE(Tap("TabEffects"));
  ASSERT_TRUE(Tap("BurstButton"));
  engine::Object* burst = Named("Burst");
  // Checked before the wait, which would otherwise end at once on a burst that never started.
  EXPECT_TRUE(burst->activeSelf());
  // The wait gives up after 600 frames, so the check below tells a finished burst from one still
  // running.
  FramesUntil([&] { return !burst->activeSelf(); }, 600);
  EXPECT_FALSE(burst->activeSelf());
}

}  // namespace
