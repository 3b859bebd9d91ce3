// What a sale, a turned-away tap and a gain show around the figure, in the real scene: the money
// read-out counts up to the money stored, the sale's coins reach the read-out, the camera comes
// in with the shrinking body, a tap the gauge turns away is answered without a lift, and the
// gains and the tap hint keep off the head on portrait, phone and landscape screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "components/effects/ParticleSystem.h"
#include "components/effects/ParticleToTarget.h"
#include "components/effects/ScreenBounds.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "core/Pref.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"

namespace {

engine::UiRect CanvasRect(const ScreenBox& b) {
  const float k = engine::Canvas::ScaleFactor();
  return {b.min / k, (b.max - b.min) / k};
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
         b.min.y < a.min.y + a.size.y;
}

class LiftFeedbackTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Screen::SetSize(540, 960); }

  void Play(int width = 540, int height = 960) {
    engine::Screen::SetSize(width, height);
    game.LaunchAndFinishFirstLaunch();
    game.Run(1.0);
  }
  // Power and the body it grows, with the camera settled on it.
  void Grow(uint64_t power) {
    GameSave::PlayerPow(power);
    game.gm().CalculatorScale(0);
    game.Run(3.0);
  }
  engine::Object* Figure() const { return game.gm().ScaleObject.get(); }
  ScreenBox Head() const {
    const Pref* pref = game.gm().player ? game.gm().player->nowPref.get() : nullptr;
    if (!pref || !pref->head || !engine::Camera::main()) return {};
    return ProjectShapes(*pref->head, *engine::Camera::main());
  }
  engine::Object* Coins() { return game.home().saleCoins.get(); }
  float FigureHeightOnScreen() const {
    const ScreenBox b = ProjectShapes(*Figure(), *engine::Camera::main());
    return b.valid ? b.size().y : 0.0f;
  }
  std::string Shown() const { return game.home().Money->text; }

  GameHarness game;
};

// The read-out counts from the money before the sale up to the money stored, never past it and
// never back, and ends on the stored money in the game's number format; the money is stored at
// once. Amounts small, large and at the top of the range.
TEST_F(LiftFeedbackTest, TheMoneyReadOutCountsUpToTheStoredMoney) {
  struct Case {
    uint64_t moneyBefore, power;
  } cases[] = {{0, 7}, {1234, 123456789}, {UINT64_MAX - 5, 1000}};
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.moneyBefore) + " + " + std::to_string(c.power));
    game.Run(2.5);  // any earlier sale's pause over
    GameSave::PlayerMoney(c.moneyBefore);
    GameSave::PlayerPow(c.power);
    const glm::vec4 look = game.home().Money->color;
    game.Cmd("click BtnSell");
    const uint64_t stored = GameSave::PlayerMoney();
    EXPECT_EQ(stored, GameSave::SaturatingAdd(c.moneyBefore, c.power)) << "stored at once";
    EXPECT_EQ(Shown(), GameConstant::ConvertIntToString(c.moneyBefore)) << "the count starts from the money before";
    bool moved = false;
    for (int frame = 0; frame < 120; ++frame) {
      game.Frames(1);
      moved |= Shown() != GameConstant::ConvertIntToString(c.moneyBefore);
    }
    EXPECT_TRUE(moved || GameConstant::ConvertIntToString(c.moneyBefore) == GameConstant::ConvertIntToString(stored));
    EXPECT_EQ(Shown(), GameConstant::ConvertIntToString(stored));
    EXPECT_EQ(GameSave::PlayerMoney(), stored);
    EXPECT_EQ(game.home().Money->color, look) << "the read-out's own look once counted";
    EXPECT_FLOAT_EQ(game.home().Money->object()->transform.localScale.x, 1.0f);
  }
}

TEST_F(LiftFeedbackTest, TheCountNeverRunsBackAndGivesWayToAnyOtherChangeOfMoney) {
  Play();
  GameSave::PlayerPow(1000000);
  const glm::vec4 look = game.home().Money->color;
  game.Cmd("click BtnSell");
  uint64_t last = 0;
  for (int frame = 0; frame < 50; ++frame) {
    game.Frames(1);
    // The format rounds down to three figures; the shown text parses back to at most the money.
    const std::string t = Shown();
    const double value = std::stod(t) * (t.back() == 'K' ? 1e3 : t.back() == 'M' ? 1e6 : 1.0);
    ASSERT_GE(uint64_t(value), last);
    ASSERT_LE(uint64_t(value), GameSave::PlayerMoney());
    last = uint64_t(value);
  }
  GameSave::PlayerMoney(GameSave::PlayerMoney() - 300);  // a purchase in the middle of the count
  EXPECT_EQ(Shown(), GameConstant::ConvertIntToString(GameSave::PlayerMoney()));
  EXPECT_EQ(game.home().Money->color, look);
  game.Run(2.0);
  EXPECT_EQ(Shown(), GameConstant::ConvertIntToString(GameSave::PlayerMoney())) << "the old count does not come back";
}

// The coins burst from the figure, fly to the money read-out's coin and stop there: every one
// arrives and the effect switches itself off. Also on a body so big the camera backs far off.
TEST_F(LiftFeedbackTest, ASaleSendsCoinsThatStopAtTheMoneyReadOut) {
  for (const uint64_t power : {uint64_t(40), uint64_t(5000000)}) {
    SCOPED_TRACE(power);
    if (!game.app().scene()) Play();
    Grow(power);
    game.Cmd("click BtnSell");
    engine::Object* coins = Coins();
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->activeSelf());
    auto* system = coins->GetComponent<ParticleSystem>();
    auto* pull = coins->GetComponent<ParticleToTarget>();
    ASSERT_TRUE(system && pull && pull->Target);
    EXPECT_EQ(system->particleCount(), pull->Number);
    // They start on the figure.
    const ScreenBox figure = ProjectShapes(*Figure(), *engine::Camera::main());
    const glm::vec3 start = engine::Camera::main()->WorldToScreenPoint(coins->transform.position());
    EXPECT_TRUE(start.x > figure.min.x && start.x < figure.max.x && start.y > figure.min.y && start.y < figure.max.y)
        << start.x << "," << start.y << " figure " << figure.min.x << "," << figure.min.y << " " << figure.max.x << ","
        << figure.max.y;
    // Where the coins are pulled to, as last placed while they flew (the camera moves on after).
    glm::vec3 at(0.0f);
    int frames = 0;
    while (coins->activeSelf() && frames < 300) {
      at = engine::Camera::main()->WorldToScreenPoint(pull->Target->transform.position());
      game.Frames(1);
      ++frames;
    }
    EXPECT_FALSE(coins->activeSelf()) << "every coin arrived";
    EXPECT_EQ(pull->count, pull->Number);
    // Where they stopped: on the read-out's coin.
    engine::Object* icon = game.home().Money->object()->parent()->FindChild("MoneyPillIcon");
    ASSERT_NE(icon, nullptr);
    const glm::vec2 want = icon->GetComponent<engine::RectTransform>()->WorldRect().center() * engine::Canvas::ScaleFactor();
    EXPECT_NEAR(at.x, want.x, 2.0f);
    EXPECT_NEAR(at.y, want.y, 2.0f);
    EXPECT_LT(frames, 150) << "the flight is short";
    game.Run(1.5);
  }
}

// While the body shrinks after a sale the camera comes in with it: the figure keeps its size on
// the screen instead of dwindling to a speck, at a steady 60 frames a second as on a slow page
// whose last shrinking step is a big one.
TEST_F(LiftFeedbackTest, TheCameraComesInWithTheShrinkingBody) {
  Play();
  for (const float step : {GameHarness::kStep, 0.15f}) {
    SCOPED_TRACE(step);
    Grow(5000000);
    ASSERT_GT(game.gm().scale, 20.0f);
    const float before = FigureHeightOnScreen();
    game.Cmd("click BtnSell");
    for (float t = 0; t < 2.5f; t += step) {
      game.app().Frame(step);
      const float now = FigureHeightOnScreen();
      ASSERT_GT(now, 0.75f * before) << "at " << t << " s, body scale " << game.gm().ScaleObject->transform.localScale.x;
      ASSERT_LT(now, 1.3f * before) << "at " << t << " s";
    }
  }
}

// A tap the running gauge turns away lifts nothing and changes no count, but the gauge swells
// and flashes and a soft tick sounds; a tap that lifts (either hand) gets none of it.
TEST_F(LiftFeedbackTest, ATurnedAwayTapIsAnsweredButLiftsNothing) {
  struct Case {
    const char* name;
    bool doubleHand;
    bool turnedAway;
  } cases[] = {{"one hand, gauge running", false, true}, {"second hand free", true, false}};
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.gm().doubleHand = c.doubleHand;
    game.gm().isLeftLift = false;
    game.Run(1.0);
    const float gaugeTime = game.gm().GetTimeLiftSpeed();
    game.Cmd("tap");  // lifts, the gauge starts; the gain lands at 0.375 of the gauge's time
    game.Run(0.45 * gaugeTime);
    game.Cmd("sounds");
    const uint64_t power = GameSave::PlayerPow();
    const float gauge = game.home().LoadTime;
    const glm::vec4 fillColor = game.home().LiftingFill->color;
    engine::Object* track = game.home().LiftingFill->object()->parent();
    game.Cmd("tap");
    EXPECT_FLOAT_EQ(game.home().LoadTime, gauge) << "the gauge is not restarted";
    game.Frames(3);
    const bool swelled = track->transform.localScale.x > 1.01f;
    const bool flashed = game.home().LiftingFill->color != fillColor;
    const std::string sounds = game.Cmd("sounds");
    EXPECT_EQ(swelled, c.turnedAway);
    EXPECT_EQ(flashed, c.turnedAway);
    EXPECT_EQ(sounds.find("SFX_button") != std::string::npos, c.turnedAway) << sounds;
    game.Run(0.3 * gaugeTime);  // still inside the gauge and the idle countdown
    const uint64_t gain = game.gm().GainPerLift();
    // A second lift only with the second hand.
    EXPECT_EQ(GameSave::PlayerPow() - power, c.turnedAway ? 0u : gain);
    game.Run(0.5);
    EXPECT_FLOAT_EQ(track->transform.localScale.x, 1.0f) << "the nudge ends";
    EXPECT_EQ(game.home().LiftingFill->color, fillColor);
  }
}

// Tapping every frame: a tick now and then, not one a frame.
TEST_F(LiftFeedbackTest, ADrummingFingerHearsSpacedTicks) {
  Play();
  game.Cmd("sounds");
  for (int frame = 0; frame < 60; ++frame) {
    game.Cmd("tap");
    game.Frames(1);
  }
  const std::string sounds = game.Cmd("sounds");
  std::size_t ticks = 0;
  for (std::size_t at = sounds.find("SFX_button"); at != std::string::npos; at = sounds.find("SFX_button", at + 1)) ++ticks;
  EXPECT_GE(ticks, 3u);
  EXPECT_LE(ticks, 10u);
}

// Gains and the tap hint never cover the head, for the whole of their showing, on each screen
// shape and for a small and a huge body; the gains stay on the screen.
struct ScreenCase {
  int w, h;
  uint64_t power;
};

class BesideTheFigureTest : public LiftFeedbackTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BesideTheFigureTest, GainsAndTheTapHintKeepOffTheHead) {
  const ScreenCase c = GetParam();
  Play(c.w, c.h);
  GameSave::Tutorial(0);
  Grow(c.power);
  game.gm().mode = GameplayManager::Mode::WAIT;  // no idle lifts of its own meanwhile
  PanelHome& home = game.home();
  ASSERT_TRUE(home.Tutorial_Click);
  home.Tutorial_Click->SetActive(true);
  const char* texts[] = {"1", "50", "12.5K", "999.9M"};
  for (int round = 0; round < 12; ++round) {
    for (const char* t : texts) home.ShowText(t);
    for (int frame = 0; frame < 60; ++frame) {
      game.Frames(1);
      const ScreenBox headBox = Head();
      ASSERT_TRUE(headBox.valid);
      const engine::UiRect head = CanvasRect(headBox);
      const glm::vec2 canvas = engine::Canvas::Size();
      for (const auto& entry : home.listRect) {
        if (!entry || !entry->activeInHierarchy()) continue;
        const engine::UiRect r = entry->GetComponent<engine::RectTransform>()->WorldRect();
        ASSERT_FALSE(Overlap(r, head)) << entry->GetComponentInChildren<engine::Text>()->text << " at " << r.min.x << ","
                                       << r.min.y << " head " << head.min.x << "," << head.min.y << " frame " << frame;
        ASSERT_GE(r.min.x, 0.0f);
        ASSERT_LE(r.min.x + r.size.x, canvas.x) << entry->GetComponentInChildren<engine::Text>()->text << " w " << r.size.x
                                                 << " scale " << entry->transform.localScale.x << " frame " << frame
                                                 << " head " << head.min.x << "+" << head.size.x;
      }
      for (const char* part : {"Halo", "Ring", "Text"}) {
        const engine::UiRect r = home.Tutorial_Click->FindChild(part)->GetComponent<engine::RectTransform>()->WorldRect();
        ASSERT_FALSE(Overlap(r, head)) << part;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BesideTheFigureTest,
                         ::testing::Values(ScreenCase{540, 960, 0}, ScreenCase{540, 960, 5000000},
                                           ScreenCase{412, 915, 0}, ScreenCase{412, 915, 5000000},
                                           ScreenCase{1280, 720, 0}, ScreenCase{1280, 720, 5000000}));

}  // namespace
