// The lift gauge, the floating gain texts, the rating timer and the way back from the duel
// screens.
#include <string>

#include "engine/ui/Text.h"
#include "home/FloatingText.h"
#include "home/PanelHomeFixture.h"

namespace {

// Exercises the time-driven parts of the home screen by stepping frames and reading the
// controller's fields afterwards. SetUp only stores the player and does not launch, so that a test
// can change the save first, as the one for an already rated game does. Each test then calls
// Launch(), and those that need a still stage call Quiet() to park the mode in WAIT. Time is moved
// on with Run(), Frames() or scene->Step().
class PanelHomeLiftTest : public PanelHomeFixture {
 protected:
  void SetUp() override {
    PanelHomeFixture::SetUp();
    StoreReturningPlayer();
  }
  // Keep idle lifting out of the way: in WAIT mode no lift starts by itself.
  void Quiet() { gm->mode = GameplayManager::Mode::WAIT; }

  std::size_t Visible() const {
    std::size_t n = 0;
    // An empty slot adds 0 and is not dereferenced; the bool adds 1 only for an entry that is
    // active together with all its parents.
    for (const auto& e : home->listRect) n += e && e->activeInHierarchy();
    return n;
  }
};

TEST_F(PanelHomeLiftTest, GaugeFillsOverTheLiftTimeAndAPressWhileFillingChangesNothing) {
  Launch();
  Quiet();
  gm->Afk = true;  // lift time 1.0 s at level 0
  ASSERT_TRUE(home->CanLift());
  home->ActLift();
  EXPECT_FLOAT_EQ(home->LoadTime, 1.0f - kStep);  // its first step runs at once, in this frame
  EXPECT_FALSE(home->CanLift());
  Run(0.5);
  const float left = home->LoadTime;
  const float fill = home->LiftingFill->fillAmount;
  EXPECT_NEAR(fill, 0.5f, 0.02f);
  home->ActLift();  // still filling: not restarted, not sped up
  EXPECT_FLOAT_EQ(home->LoadTime, left);
  Frames(1);
  // A restart would have put LoadTime back near 1.0, and a sped-up lift would have taken off more
  // than one step.
  EXPECT_FLOAT_EQ(home->LoadTime, left - kStep);
  EXPECT_GT(home->LiftingFill->fillAmount, fill);
  // With the first step, the earlier 0.5 s and the single frame this passes 1.0 s in all, so the
  // lift has ended.
  Run(0.5);
  EXPECT_TRUE(home->CanLift());
  EXPECT_EQ(home->LiftingFill->fillAmount, 0.0f);  // emptied at the end of that frame
}

TEST_F(PanelHomeLiftTest, FloatingTextsComeFromThePoolAndShowTheTextAsGiven) {
  Launch();
  Quiet();
  home->ShowText("1.2K");
  home->ShowText("50");
  ASSERT_EQ(home->listRect.size(), 2u) << "both visible: a second entry is made";
  EXPECT_EQ(Visible(), 2u);
  engine::Object* first = home->listRect[0].get();
  EXPECT_TRUE(first->IsChildOf(home->popupContain.get()));
  EXPECT_EQ(first->GetComponentInChildren<engine::Text>()->text, "1.2K");

  first->SetActive(false);
  home->ShowText("7");
  EXPECT_EQ(home->listRect.size(), 2u) << "the hidden entry is reused";
  EXPECT_EQ(first->GetComponentInChildren<engine::Text>()->text, "7");
  EXPECT_TRUE(first->activeInHierarchy());

  // No frame runs in this loop, so every entry stays visible and each call adds a new one; that
  // makes back() the entry just placed.
  for (int i = 0; i < 200; ++i) {
    home->ShowText("x");
    const glm::vec2 p = home->listRect.back()->GetComponent<engine::RectTransform>()->anchoredPosition;
    ASSERT_GE(p.x, -200.0f);
    ASSERT_LE(p.x, 200.0f);
    ASSERT_GE(p.y, -200.0f);
    ASSERT_LE(p.y, 200.0f);
  }
}

TEST_F(PanelHomeLiftTest, AFloatingTextRisesFadesAndHidesItselfForReuse) {
  Launch();
  Quiet();
  home->ShowText("+5");
  engine::Object* entry = home->listRect[0].get();
  auto* rect = entry->GetComponent<engine::RectTransform>();
  auto* label = entry->GetComponentInChildren<engine::Text>();
  const glm::vec2 start = rect->anchoredPosition;
  const float alpha = label->color.a;
  Run(0.6);
  EXPECT_TRUE(entry->activeInHierarchy());
  EXPECT_GT(rect->anchoredPosition.y, start.y + 100.0f);
  EXPECT_LT(label->color.a, alpha);
  // 0.6 + 0.35 is 0.95 s, just past the 0.9 s or so that the text stays up.
  Run(0.35);
  EXPECT_FALSE(entry->activeInHierarchy()) << "hidden after about 0.9 s";
  EXPECT_NEAR(rect->anchoredPosition.y, start.y + 150.0f, 1.0f);
  EXPECT_EQ(label->color.a, alpha) << "colours are back for the next showing";

  home->ShowText("+6");
  EXPECT_EQ(home->listRect.size(), 1u);
  const glm::vec2 again = rect->anchoredPosition;
  Run(0.3);
  EXPECT_GT(rect->anchoredPosition.y, again.y) << "a reused entry plays again from its new place";
  EXPECT_TRUE(entry->GetComponent<FloatingText>()->playing());
}

// 270 s of normal play at a coarse step keeps the test fast; the timer adds scaled frame time.
TEST_F(PanelHomeLiftTest, RatingPromptAfter270SecondsOfNormalPlayOnly) {
  Launch();
  const float firstFrame = home->rate;
  EXPECT_FLOAT_EQ(firstFrame, kStep);
  gm->mode = GameplayManager::Mode::PVP;
  // 1000 steps of 0.5 s make 500 s, well past the 270 s limit, so any counting in this mode would
  // show.
  for (int i = 0; i < 1000; ++i) scene->Step(0.5f);  // duel time does not count
  gm->mode = GameplayManager::Mode::WAIT;
  for (int i = 0; i < 1000; ++i) scene->Step(0.5f);
  EXPECT_FLOAT_EQ(home->rate, firstFrame);
  gm->mode = GameplayManager::Mode::NORMAL;
  // 539 steps give 269.5 s on top of the launch frame, still short of 270; the next step passes
  // it.
  for (int i = 0; i < 539; ++i) scene->Step(0.5f);  // 269.5 s
  EXPECT_FALSE(Shown(home->rateUs));
  scene->Step(0.5f);
  EXPECT_TRUE(Shown(home->rateUs));
  // Once per launch: closed, it does not come back.
  home->rateUs->SetActive(false);
  // 300 s more is longer than a whole further count, so a second prompt would have shown by now.
  for (int i = 0; i < 600; ++i) scene->Step(0.5f);
  EXPECT_FALSE(Shown(home->rateUs));
}

TEST_F(PanelHomeLiftTest, RatingPromptNeverOnceRated) {
  GameSave::Rateus(true);
  Launch();
  for (int i = 0; i < 600; ++i) scene->Step(0.5f);
  EXPECT_FALSE(Shown(home->rateUs));
  EXPECT_FLOAT_EQ(home->rate, 0.0f) << "no timer runs for a rated game";
}

TEST_F(PanelHomeLiftTest, RatingPromptSkippedWhenRatedWhileCounting) {
  Launch();
  for (int i = 0; i < 300; ++i) scene->Step(0.5f);
  GameSave::Rateus(true);
  // 150 s before rating and 150 s after pass the limit, so the timer keeps counting and the saved
  // flag is what holds the prompt back.
  for (int i = 0; i < 300; ++i) scene->Step(0.5f);
  EXPECT_GE(home->rate, 270.0f);
  EXPECT_FALSE(Shown(home->rateUs));
}

TEST_F(PanelHomeLiftTest, BackToNormalFromEveryDuelScreenLeavesNoneOfThemUp) {
  Launch();
  struct Case {
    const char* screen;
    engine::Ref<engine::Button> PanelHome::*back;  // null: through the operation itself
  } const cases[] = {{"findPanel", &PanelHome::BackBtn3},
                     {"waitUI", nullptr},
                     {"PanelWin", &PanelHome::BackBtn},
                     {"PanelLose", nullptr}};
  for (const Case& c : cases) {
    engine::Object* screen = scene->Find(c.screen);
    ASSERT_NE(screen, nullptr);
    // The mode and both UI roots are first moved off their normal state, so the checks below pass
    // only if the way back restores them.
    gm->mode = GameplayManager::Mode::WAIT;
    home->normalUI->SetActive(false);
    home->CommonUI->SetActive(false);
    screen->SetActive(true);
    if (c.back) {
      (home->*c.back)->object()->SetActive(true);
      (home->*c.back)->Click();
    } else {
      home->EnterNormalMode();
    }
    EXPECT_EQ(gm->mode, GameplayManager::Mode::NORMAL) << c.screen;
    // All four screens are checked in each pass, not only the one opened.
    for (const auto* s : {&home->findPanel, &home->waitUI, &home->PanelWin, &home->PanelLose})
      EXPECT_FALSE(Shown(*s)) << c.screen;
    EXPECT_TRUE(Shown(home->normalUI)) << c.screen;
    EXPECT_TRUE(Shown(home->CommonUI)) << c.screen;
  }
}

}  // namespace
