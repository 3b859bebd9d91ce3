// Things a player can do that once locked the game or sped it up: popups that would not close,
// a lift gauge started twice in one frame, a second idle countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/GameSave.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/UiInput.h"
#include "home/BagPanel.h"
#include "home/ConfigPanel.h"
#include "home/RateUs.h"
#include "support/GameHarness.h"

namespace {

// What a finger at the middle of the screen would press.
std::string ControlAtCentre(GameHarness& game) {
  engine::Object* hit = engine::UiInput::HitTest(*game.app().scene(), {270.0f, 480.0f});
  engine::Object* control = engine::UiInput::ControlOf(hit);
  return control ? control->name : hit ? hit->name : "";
}

template <class Panel>
engine::Button* ButtonOf(GameHarness& game, const char* popup, engine::Ref<engine::Button> Panel::*field) {
  engine::Object* root = game.app().scene()->Find(popup);
  Panel* panel = root ? root->GetComponent<Panel>() : nullptr;
  return panel ? (panel->*field).get() : nullptr;
}

struct PopupCase {
  const char* label;
  const char* popup;
  std::function<void(GameHarness&)> open;
  std::function<engine::Button*(GameHarness&)> close;
};

class PopupCloses : public ::testing::TestWithParam<PopupCase> {};

TEST_P(PopupCloses, ItsCloseButtonHidesItAndGivesThePlayAreaBack) {
  const PopupCase& c = GetParam();
  GameHarness game;
  game.LaunchAndFinishFirstLaunch();
  c.open(game);
  game.Frames(1);
  ASSERT_EQ(game.Cmd(std::string("visible ") + c.popup), "1");
  EXPECT_NE(ControlAtCentre(game), "PlayArea") << "an open popup is modal";
  EXPECT_EQ(game.CmdError("tap"), std::string("error: play area covered by ") + c.popup);

  engine::Button* close = c.close(game);
  ASSERT_NE(close, nullptr);
  close->Click();
  game.Run(0.3);
  EXPECT_EQ(game.Cmd(std::string("visible ") + c.popup), "0");
  EXPECT_EQ(ControlAtCentre(game), "PlayArea");
  EXPECT_FALSE(GameSave::Rateus()) << "closing stores no rating";

  for (int i = 0; i < 120 && !game.home().CanLift(); ++i) game.Frames(1);  // an idle lift may be under way
  const uint64_t before = GameSave::PlayerPow();
  game.Cmd("tap");
  game.Run(0.3);
  EXPECT_GT(GameSave::PlayerPow(), before) << "taps lift again";
}

// A finger dragged sideways across the middle of the screen, a frame each step.
void DragAcross(GameHarness& game) {
  engine::Scene& scene = *game.app().scene();
  engine::UiInput::PointerDown(scene, {120.0f, 480.0f});
  game.Frames(1);
  for (float x = 170.0f; x <= 420.0f; x += 50.0f) {
    engine::UiInput::PointerMove(scene, {x, 480.0f});
    game.Frames(1);
  }
  engine::UiInput::PointerUp(scene, {420.0f, 480.0f});
  game.Frames(1);
}

// Which way the camera looks, in degrees about the vertical: only an orbit changes it (the
// framing moves the camera in and out as the body grows).
float Heading(GameHarness& game) {
  const glm::vec3 f = game.app().scene()->Find("Main Camera")->transform.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST_P(PopupCloses, ADragOverItLeavesTheCameraAndOnThePlayAreaTurnsIt) {
  const PopupCase& c = GetParam();
  GameHarness game;
  game.LaunchAndFinishFirstLaunch();
  game.Run(1);  // the camera settled on the figure
  c.open(game);
  game.Frames(1);
  ASSERT_EQ(game.Cmd(std::string("visible ") + c.popup), "1");
  const float before = Heading(game);
  DragAcross(game);
  EXPECT_NEAR(Heading(game), before, 0.01f) << "the drag over the popup turned the camera";

  c.close(game)->Click();
  game.Run(0.3);
  const float closed = Heading(game);
  DragAcross(game);
  EXPECT_GT(std::abs(Heading(game) - closed), 20.0f) << "a drag on the play area no longer turns the camera";
}

INSTANTIATE_TEST_SUITE_P(
    Popups, PopupCloses,
    ::testing::Values(
        PopupCase{"RatingLater", "rateUs", [](GameHarness& g) { g.Run(271); },
                  [](GameHarness& g) { return ButtonOf(g, "rateUs", &RateUs::btnLater); }},
        PopupCase{"Bag", "BagPanel", [](GameHarness& g) { g.Cmd("click ShowBagPanel"); },
                  [](GameHarness& g) { return ButtonOf(g, "BagPanel", &BagPanel::CloseBtn); }},
        PopupCase{"Settings", "configPanel", [](GameHarness& g) { g.Cmd("click ConfigBtn"); },
                  [](GameHarness& g) { return ButtonOf(g, "configPanel", &ConfigPanel::CloseBtn); }}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.label); });

TEST(RatingPrompt, RateStoresTheAnswerAndLaterStillCloses) {
  GameHarness game;
  game.LaunchAndFinishFirstLaunch();
  game.Run(271);
  ASSERT_EQ(game.Cmd("visible rateUs"), "1");
  game.Cmd("click btnRate");
  EXPECT_TRUE(GameSave::Rateus());
  EXPECT_EQ(game.Cmd("visible rateUs"), "1");
  game.Cmd("click btnLater");
  game.Run(0.19);
  EXPECT_EQ(game.Cmd("visible rateUs"), "1") << "it shrinks away over 0.2 s";
  game.Run(0.05);
  EXPECT_EQ(game.Cmd("visible rateUs"), "0");
}

class LiftRaces : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LaunchAndFinishFirstLaunch();
    gain = game.gm().GainPerLift();
    ASSERT_GT(gain, 0u);
  }
  GameHarness game;
  uint64_t gain = 0;
};

TEST_F(LiftRaces, TappingEveryFrameLiftsNoFasterThanTheGauge) {
  // The tapping-rate bar lasts 0.5 s: about 20 lifts in 10 s, however fast the taps come.
  const uint64_t before = GameSave::PlayerPow();
  for (int frame = 0; frame < 600; ++frame) {
    game.Cmd("tap");
    game.Frames(1);
  }
  const uint64_t lifts = (GameSave::PlayerPow() - before) / gain;
  EXPECT_GE(lifts, 19u);
  EXPECT_LE(lifts, 21u);
}

TEST_F(LiftRaces, ATapWhenTheIdleCountdownSitsAtZeroStartsNoSecondCountdown) {
  // At 64 frames a second the 0.75 s idle spell reaches exactly 0 after 48 frames.
  constexpr float kStep = 1.0f / 64.0f;
  game.Run(2);
  game.Cmd("tap");
  for (int i = 0; i < 48; ++i) game.app().Frame(kStep);
  ASSERT_EQ(game.gm().AfkTime, 0.0f);
  ASSERT_FALSE(game.gm().Afk);
  game.Cmd("tap");
  // One countdown: idle again 0.75 s after this tap, not 0.375 s.
  for (int i = 0; i < 40; ++i) game.app().Frame(kStep);
  EXPECT_FALSE(game.gm().Afk) << "the idle spell was shortened by a second countdown";
  for (int i = 0; i < 10; ++i) game.app().Frame(kStep);
  EXPECT_TRUE(game.gm().Afk);
}

}  // namespace
