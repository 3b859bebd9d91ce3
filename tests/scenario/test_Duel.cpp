// Duels played through the real scene by widget names and taps: the search screen and its
// timing, Fight and the tap that starts the countdown, the countdown read-outs, the win panel's
// claims, the lose panel's rematches by rewarded ads, the way home with the super-lift offer,
// and a duel left by a relaunch.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/GameConstant.h"
#include "core/GameData.h"
#include "core/GameSave.h"
#include "core/UpgradeData.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/UiInput.h"
#include "services/FakeBackendPlatform.h"
#include "services/ads/AdsTimerManager.h"
#include "support/GameHarness.h"

namespace {

class DuelScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = std::make_shared<FakeBackendPlatform>();
    BackendPlatform::Use(backend);  // analytics events show the duel's reports and ad requests
    for (const char* p : {"KEY_ITEM int 5", "KEY_MAX_ITEM int 5", "KEY_NAME string Tess"})
      game.Cmd(std::string("setpref ") + p);
    game.Launch();
    // Unasked boost offers would open over the play area between the duels.
    game.app().scene()->FindObjectOfType<AdsTimerManager>(true)->SetEnabled(false);
    game.Run(1);
    // Tests swap in tables of their own; the scene's are put back at the end.
    shippedData = gm().gameData;
    shippedUpgrades = gm().upgradeData;
  }
  void TearDown() override {
    gm().gameData = shippedData;
    gm().upgradeData = shippedUpgrades;
    BackendPlatform::Use(nullptr);
  }

  GameplayManager& gm() { return game.gm(); }
  std::string Visible(const std::string& name) { return game.Cmd("visible " + name); }
  std::string Text(const std::string& name) { return game.Cmd("text " + name); }
  uint64_t Pow() { return GameSave::PlayerPow(); }
  int Count(const std::string& event) {
    int n = 0;
    for (const std::string& e : backend->EventNames()) n += e == event;
    return n;
  }

  // Duel button, then the rival's card and Fight come in.
  void Search() {
    game.Cmd("click PVPBtn");
    game.Run(1.6);
    ASSERT_EQ(Visible("FightBtn"), "1");
  }
  // Fight, and the first tap starts the countdown.
  void FightAndTap() {
    game.Cmd("click FightBtn");
    game.Frames(2);
    game.Cmd("tap");
    game.Frames(1);
    ASSERT_EQ(game.Cmd("state mode"), "PVP");
  }
  // Every gain 0 (an earn bonus of 0, for both sides): the powers are what the test sets.
  void NoGains() {
    still = *gm().upgradeData;
    for (Upgrade& u : still.ListUpgrade) u.EarnBonus = 0.0f;
    gm().upgradeData = &still;
  }
  // The rest of the countdown with the powers set for the result.
  void FinishWith(uint64_t mine, uint64_t theirs) {
    game.Run(29);
    gm().powPvp = mine;
    gm().powPvpEnemy = theirs;
    game.Run(1.5);
    ASSERT_EQ(game.Cmd("state mode"), "WAIT");
  }
  void Lose() {
    Search();
    FightAndTap();
    FinishWith(10, 11);
    ASSERT_EQ(Visible("PanelLose"), "1");
  }
  // A press and release of the pointer on a widget's centre before the next frame, as a quick
  // click reaches the game.
  void PointerClick(const std::string& name) {
    float x, y, w, h;
    ASSERT_EQ(std::sscanf(game.Cmd("rect " + name).c_str(), "%f %f %f %f", &x, &y, &w, &h), 4);
    const glm::vec2 at(x + w / 2, float(engine::Screen::height()) - (y + h / 2));
    engine::UiInput::PointerDown(*game.app().scene(), at);
    engine::UiInput::PointerUp(*game.app().scene(), at);
  }
  std::string VisibleRematch() {
    const bool muscle = Visible("FightAgainWithMuscleBtn") == "1";
    const bool hands = Visible("FightAgainWithDoubleBtn") == "1";
    EXPECT_NE(muscle, hands) << "exactly one rematch is offered";
    return muscle ? "FightAgainWithMuscleBtn" : "FightAgainWithDoubleBtn";
  }

  std::shared_ptr<FakeBackendPlatform> backend;
  GameHarness game;
  const ::GameData* shippedData = nullptr;
  const ::UpgradeData* shippedUpgrades = nullptr;
  UpgradeData still;
};

TEST_F(DuelScenario, AWholeDuelWonByTapsAndClaimedDoubled) {
  // The opponent carries a dumbbell two below the player's: tapping wins. Checked, so a change in
  // the draws shows here rather than as a lost duel.
  engine::Random::Seed(7);
  game.Cmd("click PVPBtn");
  ASSERT_EQ(gm().itemId, 3);
  EXPECT_EQ(game.Cmd("state mode"), "WAIT");
  EXPECT_EQ(Visible("findPanel"), "1");
  EXPECT_EQ(Visible("EnemyPanel"), "0");
  EXPECT_EQ(Text("PlayerIdentity/txtName"), "Tess");
  EXPECT_EQ(Visible("PlayerIdentity/imgIconCountry"), "1");
  EXPECT_EQ(Text("itemStr"), GameConstant::ConvertIntToString(game.home().ShownGainPerLift(*gm().ItemCarry)));
  EXPECT_EQ(Text("pvpClick"), "1");

  // The rival's card 1 s after the duel button, the VS badge and Fight half a second later.
  game.Run(0.95);
  EXPECT_EQ(Visible("EnemyPanel"), "0");
  game.Run(0.1);
  EXPECT_EQ(Visible("EnemyPanel"), "1");
  EXPECT_EQ(Text("EnemyIdentity/txtName"), gm().enemyName);
  EXPECT_EQ(Visible("FightBtn"), "0");
  game.Run(0.5);
  EXPECT_EQ(Visible("FightBtn"), "1");
  EXPECT_EQ(Visible("vsImg"), "1");
  const Item* theirs = gm().ListItem().GetItem(3);
  const float earn = gm().UpgradeData().GetUpgrade(gm().upgradeEarnLevel)->EarnBonus;
  EXPECT_EQ(Text("enemyItemStr"), GameConstant::ConvertIntToString(uint64_t(earn * float(theirs->PowPerLift))));

  // Fight, pressed and released by the pointer within one frame: the overlay waits for a tap;
  // the press on Fight itself does not start the duel.
  PointerClick("FightBtn");
  EXPECT_EQ(game.Cmd("state JoinPVP"), "1");
  EXPECT_EQ(Visible("waitUI"), "1");
  EXPECT_EQ(Visible("normalUI"), "0");
  game.Run(1);
  EXPECT_EQ(game.Cmd("state mode"), "WAIT");
  game.Cmd("tap");
  game.Frames(1);
  EXPECT_EQ(game.Cmd("state mode"), "PVP");
  EXPECT_EQ(game.Cmd("state JoinPVP"), "0");
  EXPECT_EQ(Visible("waitUI"), "0");
  EXPECT_EQ(Text("PVPTime"), "30");
  EXPECT_EQ(Count("mission_pvp_count"), 1);

  const uint64_t stored = Pow();
  for (int i = 0; i < 60; ++i) {
    game.Cmd("tap");
    game.Run(0.5);
  }
  EXPECT_EQ(Pow(), stored) << "duel lifts feed the duel power, not the stored one";
  EXPECT_GT(gm().powPvp, gm().powPvpEnemy);
  EXPECT_EQ(Text("PowPVP"), GameConstant::ConvertIntToString(gm().powPvp));
  EXPECT_EQ(Text("PVPTime"), "0");
  game.Run(0.5);

  EXPECT_EQ(game.Cmd("state mode"), "WAIT");
  EXPECT_EQ(Visible("PanelWin"), "1");
  const uint64_t won = gm().powPvp;
  EXPECT_EQ(Text("EarnPvp"), "You Earn " + GameConstant::ConvertIntToString(won));
  EXPECT_EQ(Visible("EarnDoublePvpBtn"), "1");
  EXPECT_EQ(Visible("NothanksEarnDoublePvpBtn"), "0");
  EXPECT_EQ(Visible("FightAgainBtn"), "0");
  EXPECT_EQ(Count("mission_win_count"), 1);

  game.Cmd("click EarnDoublePvpBtn");
  EXPECT_EQ(Pow(), stored + 2 * won);
  EXPECT_EQ(Visible("EarnDoublePvpBtn"), "0");
  game.Run(2.5);
  EXPECT_EQ(Visible("NothanksEarnDoublePvpBtn"), "0") << "the stopped reveal brings nothing back";
  EXPECT_EQ(Visible("FightAgainBtn"), "1");

  game.Cmd("click BackBtn");
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
  EXPECT_EQ(Visible("normalUI"), "1");
  EXPECT_EQ(Visible("PanelWin"), "0");
  EXPECT_TRUE(gm().ScaleObject->activeSelf());
  EXPECT_FALSE(gm().ScaleObjectPVP->activeSelf());
  EXPECT_EQ(Pow(), stored + 2 * won) << "the duel's power is paid once";
}

TEST_F(DuelScenario, ATieIsAWinAndEitherClaimPaysOnce) {
  NoGains();
  struct Case {
    uint64_t powers;
    const char* claim;
    uint64_t paid;
  };
  for (const Case c : {Case{0, "EarnDoublePvpBtn", 0}, Case{120, "EarnDoublePvpBtn", 240},
                       Case{120, "NothanksEarnDoublePvpBtn", 120}}) {
    SCOPED_TRACE(std::string(c.claim) + " at " + std::to_string(c.powers));
    Search();
    FightAndTap();
    FinishWith(c.powers, c.powers);
    ASSERT_EQ(Visible("PanelWin"), "1");
    EXPECT_EQ(Text("EarnPvp"), "You Earn " + std::to_string(c.powers));
    game.Run(2.1);  // the no-thanks button is revealed
    const uint64_t before = Pow();
    game.Cmd("click " + std::string(c.claim));
    EXPECT_EQ(Pow(), before + c.paid);
    EXPECT_EQ(Visible("EarnDoublePvpBtn"), "0");
    EXPECT_EQ(Visible("NothanksEarnDoublePvpBtn"), "0");
    game.home().pvpEearnDouble();  // a second press in the same frame
    game.home().NothanksPvpDouble();
    EXPECT_EQ(Pow(), before + c.paid);
    game.Cmd("click FightAgainBtn");  // a new opponent, through the search screen
    EXPECT_EQ(Visible("findPanel"), "1");
    EXPECT_EQ(Visible("PanelWin"), "0") << "the win panel would cover the search screen";
    game.Cmd("click BackBtn3");
    game.Run(0.5);
  }
}

TEST_F(DuelScenario, ALostDuelIsRematchedByAnAdWithItsBoostFromTheCountdownAgainstTheSameRival) {
  NoGains();
  Lose();
  EXPECT_EQ(Count("mission_lose_count"), 1);
  const std::string rival = gm().enemyName;
  const int rivalItem = gm().itemId;
  const std::string rematch = VisibleRematch();
  const bool muscle = rematch == "FightAgainWithMuscleBtn";
  const int rewards = GameSave::SessionRewardCount();

  // A closed ad changes nothing.
  game.Cmd("click " + rematch);
  EXPECT_EQ(Count(std::string("show_rewarded_ads_") + (muscle ? "FightAgainWithMus" : "FightAgainWithDouble")), 1);
  game.Cmd("ad skip");
  EXPECT_EQ(Visible("PanelLose"), "1");

  game.Cmd("click " + rematch);
  game.Cmd("ad reward");
  EXPECT_EQ(Visible("PanelLose"), "0");
  EXPECT_EQ(Visible("waitUI"), "1");
  EXPECT_EQ(Visible("findPanel"), "0") << "a rematch has no search screen";
  EXPECT_EQ(gm().enemyName, rival);
  EXPECT_EQ(gm().itemId, rivalItem);
  EXPECT_EQ(gm().powPvpEnemy, 0u);
  game.Run(1);
  EXPECT_EQ(game.Cmd(muscle ? "state doubleGain" : "state doubleHand"), muscle ? "1" : "0")
      << "the boost waits for the countdown";
  game.Cmd("tap");
  game.Frames(2);
  EXPECT_EQ(game.Cmd("state mode"), "PVP");
  EXPECT_EQ(game.Cmd(muscle ? "state doubleGain" : "state doubleHand"), muscle ? "2" : "1");
  // The rematch's reward and the boost it grants each count, as the boosts' own rewards do.
  EXPECT_EQ(GameSave::SessionRewardCount(), rewards + 2);
  EXPECT_FALSE(game.home().pvpMus || game.home().pvpDouble);
  FinishWith(10, 11);
  EXPECT_EQ(Visible("PanelLose"), "1");
}

TEST_F(DuelScenario, EachRematchIsOfferedAboutHalfTheTime) {
  NoGains();
  GameData shortDuel = *shippedData;
  shortDuel.PVPTime = 1;
  gm().gameData = &shortDuel;
  int muscle = 0;
  constexpr int kDuels = 60;
  for (int i = 0; i < kDuels; ++i) {
    Search();
    FightAndTap();
    gm().powPvpEnemy = 1;
    game.Run(1.1);
    ASSERT_EQ(Visible("PanelLose"), "1");
    muscle += VisibleRematch() == "FightAgainWithMuscleBtn";
    game.Cmd("click BackBtn2");
    game.Run(2.1);
    game.Cmd("click noThankSuperLift");  // the super-lift offer after the defeat
  }
  // Half of 60 is 30; 15..45 is four standard deviations either side.
  EXPECT_GT(muscle, 15);
  EXPECT_LT(muscle, 45);
}

TEST_F(DuelScenario, GoingHomeAfterADefeatOffersTheDumbbellTwoAboveTheBestIfThereIsOne) {
  NoGains();
  const int last = int(gm().ListItem().listItem.size());
  struct Case {
    int best;
    bool offered;
  };
  for (const Case c : {Case{5, true}, Case{last - 1, false}, Case{last, false}}) {
    SCOPED_TRACE(c.best);
    GameSave::GetMaxItemCarry(c.best);
    Lose();
    game.Cmd("click BackBtn2");
    EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
    EXPECT_EQ(Visible("PanelLose"), "0");
    EXPECT_EQ(Visible("normalUI"), "1");
    EXPECT_TRUE(gm().ScaleObject->activeSelf());
    EXPECT_EQ(Visible("SuperLiftPop"), c.offered ? "1" : "0");
    if (c.offered) {
      const Item* offer = gm().ListItem().GetItem(c.best + 2);
      EXPECT_EQ(game.home().SuperLiftId, offer->ItemId);
      EXPECT_EQ(Text("SuperliftName"), offer->ItemName);
      EXPECT_EQ(Text("SuperliftPow"),
                "Muscle gain " + GameConstant::ConvertIntToString(game.home().ShownGainPerLift(*offer)));
      EXPECT_EQ(Visible("noThankSuperLift"), "0");
      game.Run(2.1);
      EXPECT_EQ(Visible("noThankSuperLift"), "1");
      game.Cmd("click noThankSuperLift");
    }
    game.Run(0.5);
  }
}

TEST_F(DuelScenario, ARematchRewardAfterTheLosePanelClosedStartsNoDuel) {
  NoGains();
  Lose();
  game.Cmd("click " + VisibleRematch());
  game.Cmd("click BackBtn2");  // home while the ad is up
  game.Cmd("ad reward");
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
  EXPECT_EQ(Visible("waitUI"), "0");
  EXPECT_FALSE(game.home().pvpMus || game.home().pvpDouble);
  EXPECT_TRUE(engine::Log::Contains("no rematch"));
}

TEST_F(DuelScenario, CancellingTheSearchStopsItAndTheOpponentsLifting) {
  game.Cmd("click PVPBtn");
  game.Run(0.5);
  game.Cmd("click BackBtn3");
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
  EXPECT_EQ(Visible("findPanel"), "0");
  EXPECT_TRUE(gm().ScaleObject->activeSelf());
  // A new search at once: the cancelled one, whose rival card was due 0.5 s later, stays out.
  game.Frames(1);
  game.Cmd("click PVPBtn");
  game.Run(0.7);
  EXPECT_EQ(Visible("EnemyPanel"), "0");
  game.Run(0.9);
  ASSERT_EQ(Visible("FightBtn"), "1");
  // Only this duel's opponent lifts in it.
  FightAndTap();
  game.Run(3);
  const uint64_t perLift = uint64_t(gm().UpgradeAt(gm().upgradeEarnLevel)->EarnBonus *
                                    float(gm().ListItem().GetItem(gm().itemId)->PowPerLift));
  const float interval = 0.4f * gm().UpgradeAt(gm().upgradeSpeedLevel)->LiftSpeed;
  EXPECT_LE(gm().powPvpEnemy, perLift * uint64_t(3.0f / interval + 1));
}

// Feet, head and both sides of a fighter standing on `node`, on the screen.
bool InView(const engine::Object& node) {
  const engine::Camera* cam = engine::Camera::main();
  const glm::vec3 at = node.transform.position();
  const float s = node.transform.localScale.x;
  for (const glm::vec3 corner : {at + glm::vec3(-0.6f * s, 0, 0), at + glm::vec3(0.6f * s, 0, 0),
                                 at + glm::vec3(0, 2.0f * s, 0)}) {
    const glm::vec3 p = cam->WorldToScreenPoint(corner);
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > float(engine::Screen::width()) ||
        p.y > float(engine::Screen::height()))
      return false;
  }
  return true;
}

TEST_F(DuelScenario, TheCameraKeepsBothFightersInViewWhateverTheirSizesAndReturnsToTheFigure) {
  NoGains();
  Search();
  FightAndTap();
  struct Case {
    uint64_t mine, theirs;
  };
  for (const Case c : {Case{0, 0}, Case{0, 200000}, Case{200000, 0}, Case{5000, 40000}}) {
    SCOPED_TRACE(std::to_string(c.mine) + " vs " + std::to_string(c.theirs));
    gm().powPvp = c.mine;
    gm().powPvpEnemy = c.theirs;
    gm().CalculatorScalePvp(0);
    gm().CalculatorScalePvpEnemy(0);
    game.Run(3);  // the framing eases to a new size
    EXPECT_TRUE(InView(*gm().ScaleObjectPVP)) << "the player's fighter";
    EXPECT_TRUE(InView(*gm().ScaleObjectEnemy)) << "the rival";
  }
  gm().powPvp = 1;  // a win, to go home by its panel
  gm().powPvpEnemy = 0;
  game.Run(19);
  ASSERT_EQ(Visible("PanelWin"), "1");
  game.Cmd("click EarnDoublePvpBtn");
  game.Cmd("click BackBtn");
  game.Run(3);
  EXPECT_TRUE(InView(*gm().ScaleObject)) << "normal play frames the figure again";
  const glm::vec3 figure = engine::Camera::main()->WorldToScreenPoint(gm().Target->transform.position());
  EXPECT_NEAR(figure.x, float(engine::Screen::width()) / 2, 20.0f) << "centred on it, not between the fighters";
}

TEST_F(DuelScenario, ARelaunchInTheMiddleOfADuelComesBackToNormalPlayWithNothingPaid) {
  Search();
  FightAndTap();
  for (int i = 0; i < 10; ++i) {
    game.Cmd("tap");
    game.Run(0.5);
  }
  ASSERT_GT(gm().powPvp, 0u);
  const uint64_t stored = Pow();
  // Focus lost and back: the duel goes on by its own countdown.
  game.Cmd("pause");
  game.Cmd("resume");
  game.Run(1);
  EXPECT_EQ(game.Cmd("state mode"), "PVP");
  game.Cmd("restart");
  game.Run(1);
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
  EXPECT_EQ(Pow(), stored);
  EXPECT_EQ(Visible("normalUI"), "1");
  for (const char* screen : {"findPanel", "waitUI", "PanelWin", "PanelLose"}) EXPECT_EQ(Visible(screen), "0") << screen;
  EXPECT_TRUE(gm().ScaleObject->activeSelf());
  EXPECT_FALSE(gm().ScaleObjectPVP->activeSelf());
  EXPECT_FALSE(gm().ScaleObjectEnemy->activeSelf());
}

}  // namespace
