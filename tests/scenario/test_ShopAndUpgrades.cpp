// The shop and the upgrade panel played through the real scene and its content, by widget
// names: the fresh game's bag, a purchase that opens a boost offer against the same dumbbell got
// by an ad, the ad placements, an ad reward for a dumbbell bought meanwhile, the sounds, the
// scrolling bag and a relaunch with money at the price. Ads close through the driver's `ad`.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/FakeBackendPlatform.h"
#include "support/GameHarness.h"
#include "ui/widgets/ScrollGrid.h"

namespace {

// Drives the bag, the home card and the upgrade panel by widget name through the harness, then
// checks the stored prefs, the visible widgets, the sounds and the analytics events. The fixture
// puts a recording backend in place before a test body launches the game, so every ad request made
// through it leaves an event to look for. A test sets prefs first, launches, clicks, and where an
// ad opens it ends the ad with a driver command. Reading the sounds or asking about a placement
// also empties that log, so each check covers only what happened since the previous one, and the
// order of the calls matters.
class ShopScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = std::make_shared<FakeBackendPlatform>();
    BackendPlatform::Use(backend);  // analytics events show which placement was asked for
  }
  void TearDown() override { BackendPlatform::Use(nullptr); }

  // A returning player with this best dumbbell in hand and this much money.
  void Returning(int best, uint64_t money) {
    // The prefs go in before the launch, because the launch is what reads them. Hand and best
    // dumbbell get the same id, so the home card offers best + 1 next.
    game.Cmd("setpref KEY_ITEM int " + std::to_string(best));
    game.Cmd("setpref KEY_MAX_ITEM int " + std::to_string(best));
    game.Cmd("setpref KEY_MONEY string " + std::to_string(money));
    game.Launch();
    game.Run(0.5);
    // Both logs are emptied after the launch has run for half a second, so a test's first check
    // sees only its own clicks.
    game.Cmd("sounds");
    backend->events.clear();
  }
  bool Asked(const std::string& placement) {
    // The names are copied out before the log is cleared. Exactly one matching event must have
    // come since the last clear: a placement asked for twice fails just as one not asked for does.
    const std::vector<std::string> e = backend->EventNames();
    backend->events.clear();
    return std::count(e.begin(), e.end(), "show_rewarded_ads_" + placement) == 1;
  }
  std::string Visible(const std::string& name) { return game.Cmd("visible " + name); }
  std::string Pref(const std::string& key) { return game.Cmd("pref " + key); }

  std::shared_ptr<FakeBackendPlatform> backend;
  GameHarness game;
};

TEST_F(ShopScenario, AFreshGamesBag) {
  game.Launch();
  // The bag is made shown and hidden at once as the scene loads: that hide makes no sound.
  const std::string atLaunch = game.Cmd("sounds");
  EXPECT_EQ(atLaunch.find("SFX_button"), std::string::npos) << atLaunch;
  game.Cmd("click Gender1");
  game.Cmd("click StartGameBtn");
  game.Frames(1);
  EXPECT_EQ(Visible("NextItem"), "1");
  EXPECT_EQ(game.Cmd("text NextItemName"), "Garage Dumbbell");
  EXPECT_EQ(game.CmdError("bagitem 1"), "error: no bag entry 1 (has the bag been opened?)");
  // Drops the sounds of the gender and start clicks, so that the next read holds the sound of the
  // opening bag alone.
  game.Cmd("sounds");
  game.Cmd("click ShowBagPanel");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_button");
  EXPECT_EQ(game.Cmd("bagitem 1"), "carried 0.05 0.9 0 1");
  EXPECT_EQ(game.Cmd("bagitem 2"), "buyable 1 1 1 1");
  EXPECT_EQ(game.Cmd("text BagItem2/ItemCostText"), GameConstant::ConvertIntToString(20));
  // Only the dumbbell right after the best one can be bought. With 1 owned that is 2, and 3 to 30
  // stay locked.
  for (int id = 3; id <= 30; ++id) EXPECT_EQ(game.Cmd("bagitem " + std::to_string(id)), "locked 1 1 1 1") << id;
  EXPECT_EQ(game.CmdError("click BagItem3"), "error: 'BagItem3' is not interactable");
  EXPECT_EQ(game.Cmd("text SelectedName"), "Rusty Bar");
  EXPECT_EQ(Visible("Equiped"), "1");
  EXPECT_EQ(Visible("CostBtn"), "0");

  game.Cmd("click BagItem2");
  // Selecting changes the four numbers, not the state word: entry 2 goes from 1 1 1 1 to
  // 0.6415094, and entry 1, no longer selected, from 0.05 0.9 0 1 to 0 1 0 1.
  EXPECT_EQ(game.Cmd("bagitem 2"), "buyable 0.6415094 0.6415094 0.6415094 1");
  EXPECT_EQ(game.Cmd("bagitem 1"), "carried 0 1 0 1");
  EXPECT_EQ(game.Cmd("text SelectedCost"), "20");
  game.Cmd("click CostBtn");  // no money: nothing, not even a sound
  EXPECT_EQ(game.Cmd("sounds"), "");
  // The key must still be missing, not merely unchanged: a refused purchase writes nothing.
  EXPECT_EQ(Pref("KEY_MAX_ITEM"), "<absent>");
  game.Cmd("click CloseBtn");
  EXPECT_EQ(Visible("BagPanel"), "0");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_button");
}

TEST_F(ShopScenario, TheThirdDumbbellBoughtWithMoneyOpensTheAutoClickOfferButByAdNot) {
  // 200 is exactly the price of dumbbell 3, so the purchase must leave 0.
  Returning(2, 200);
  ASSERT_EQ(Visible("NextItemBtnBuyEnough"), "1");
  ASSERT_EQ(Visible("AutoclickBoots"), "0");
  game.Cmd("click NextItemBtnBuyEnough");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_Upgrae");
  EXPECT_EQ(Pref("KEY_MAX_ITEM"), "3");
  EXPECT_EQ(Pref("KEY_ITEM"), "3");
  EXPECT_EQ(Pref("KEY_MONEY"), "0");
  EXPECT_EQ(Visible("AutoClickPopup"), "1");
  EXPECT_EQ(Visible("AutoclickBoots"), "1");
  EXPECT_EQ(game.Cmd("state ItemCarry"), "3");
}

TEST_F(ShopScenario, TheThirdDumbbellByAdOpensNoOfferAndCountsTheReward) {
  Returning(2, 0);
  ASSERT_EQ(Visible("NextItemBtnBuyNotEnough"), "1");
  game.Cmd("click NextItemAds");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_button");
  EXPECT_TRUE(Asked("ViewAdsBuyItem3"));
  game.Cmd("ad reward");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_Upgrae");
  EXPECT_EQ(Pref("KEY_MAX_ITEM"), "3");
  EXPECT_EQ(Pref("KEY_ITEM"), "3");
  // This is where the two ways of getting the dumbbell part: the boost's button appears after
  // both, its popup only after a purchase with money.
  EXPECT_EQ(Visible("AutoClickPopup"), "0");
  EXPECT_EQ(Visible("AutoclickBoots"), "1");
  EXPECT_EQ(GameSave::SessionRewardCount(), 1);

  // A closed ad grants nothing.
  game.Cmd("click NextItemAds");
  // The card has moved on: with 3 now the best, the same button asks for dumbbell 4.
  EXPECT_TRUE(Asked("ViewAdsBuyItem4"));
  game.Cmd("ad skip");
  EXPECT_EQ(Pref("KEY_MAX_ITEM"), "3");
}

TEST_F(ShopScenario, TheBagsAdRewardForADumbbellBoughtMeanwhileGrantsNothing) {
  Returning(1, 20);
  game.Cmd("click ShowBagPanel");
  game.Cmd("click BagItem2");
  game.Cmd("click AdsBtn");
  EXPECT_TRUE(Asked("ViewAdsBuyItem2"));
  // While the ad is up the home card sells the same dumbbell (as an ad reward of its own
  // or a purchase would).
  game.home().OnClickBuyItem();
  ASSERT_EQ(Pref("KEY_MAX_ITEM"), "2");
  // Drops the sound of the home card's sale, so that the empty read below speaks for the reward
  // alone.
  game.Cmd("sounds");
  game.Cmd("ad reward");
  EXPECT_EQ(game.Cmd("sounds"), "") << "no win sound for nothing";
  EXPECT_EQ(Pref("KEY_MAX_ITEM"), "2");
  EXPECT_EQ(Pref("KEY_MONEY"), "0");
}

TEST_F(ShopScenario, TheBagsAdRewardGrantsTheSelectedDumbbellWithoutCountingIt) {
  Returning(1, 0);
  game.Cmd("click ShowBagPanel");
  game.Cmd("click BagItem2");
  game.Cmd("sounds");
  game.Cmd("click AdsBtn");
  EXPECT_TRUE(Asked("ViewAdsBuyItem2"));
  game.Cmd("ad reward");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_win");
  EXPECT_EQ(Pref("KEY_MAX_ITEM"), "2");
  EXPECT_EQ(game.Cmd("bagitem 2"), "carried 0 1 0 1");
  EXPECT_EQ(game.Cmd("bagitem 3"), "buyable 1 1 1 1");
  EXPECT_EQ(Visible("Equiped"), "1");
  // Unlike the home card's ad, which raises this count to 1, an ad watched from the bag leaves it
  // at 0.
  EXPECT_EQ(GameSave::SessionRewardCount(), 0);
}

TEST_F(ShopScenario, EachUpgradeAsksForItsOwnPlacementAndTheRewardRaisesItsLevel) {
  Returning(1, 0);
  game.Cmd("click ShowUpgradePanel");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_button");
  const struct {
    const char* type;
    const char* key;
  } rows[] = {{"LIFT", "KEY_LIFT_UPGRADE"}, {"EARN", "KEY_EARN_UPGRADE"}, {"OFFBONUS", "KEY_OFFLINE_UPGRADE"}};
  for (const auto& r : rows) {
    // One type name yields both the widget path and the placement: LIFT gives UpgradeLIFT/ViewAds
    // and ViewAdsUpgradeLIFT.
    const std::string row = std::string("Upgrade") + r.type;
    const std::string before = game.Cmd("text " + row + "/ValueUpgradeText");
    game.Cmd("click " + row + "/ViewAds");
    EXPECT_TRUE(Asked(std::string("ViewAdsUpgrade") + r.type)) << r.type;
    game.Cmd("ad reward");
    EXPECT_EQ(game.Cmd("sounds"), "SFX_win") << r.type;
    EXPECT_EQ(Pref(r.key), "1") << r.type;
    EXPECT_NE(game.Cmd("text " + row + "/ValueUpgradeText"), before) << r.type;
  }
  EXPECT_EQ(GameSave::SessionRewardCount(), 0);
  // There is no money in this test, so the badge stays hidden even though three levels were
  // gained.
  EXPECT_EQ(Visible("CanUpgrade"), "0");
}

TEST_F(ShopScenario, AnUpgradeBoughtByClicksAndTheBadge) {
  Returning(1, 100);
  EXPECT_EQ(Visible("CanUpgrade"), "1");
  // The badge counts the upgrades that can be paid for one at a time, not together: 100 covers any
  // of the three, yet buying one spends it all and hides the badge.
  EXPECT_EQ(game.Cmd("text CanUpgradeNumber"), "3");
  game.Cmd("click ShowUpgradePanel");
  game.Cmd("sounds");
  game.Cmd("click UpgradeEARN/BuyUpgrade");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_Upgrae");
  EXPECT_EQ(Pref("KEY_EARN_UPGRADE"), "1");
  EXPECT_EQ(Pref("KEY_MONEY"), "0");
  EXPECT_EQ(Visible("CanUpgrade"), "0");
  game.Cmd("click UpgradeLIFT/BuyUpgrade");  // red now: nothing, no sound
  EXPECT_EQ(game.Cmd("sounds"), "");
  EXPECT_EQ(Pref("KEY_LIFT_UPGRADE"), "<absent>");
  game.Cmd("click UpgradeClose");
  EXPECT_EQ(Visible("UpgradePanel"), "0");
}

TEST_F(ShopScenario, ARelaunchWithMoneyAtThePriceShowsTheBuyButton) {
  Returning(1, 20);
  // 19 and 20 lie on either side of the price of 20, so money equal to the price must count as
  // enough. Each restart takes the new value through the launch again.
  game.Cmd("setpref KEY_MONEY string 19");
  game.Cmd("restart");
  EXPECT_EQ(Visible("NextItemBtnBuyEnough"), "0");
  EXPECT_EQ(Visible("NextItemBtnBuyNotEnough"), "1");
  game.Cmd("setpref KEY_MONEY string 20");
  game.Cmd("restart");
  EXPECT_EQ(Visible("NextItemBtnBuyEnough"), "1");
  EXPECT_EQ(Visible("NextItemBtnBuyNotEnough"), "0");
  game.Cmd("click NextItemBtnBuyEnough");
  EXPECT_EQ(Pref("KEY_MAX_ITEM"), "2");
  EXPECT_EQ(Pref("KEY_MONEY"), "0");
}

TEST_F(ShopScenario, TheBagOpensOnTheDumbbellInHand) {
  Returning(20, 0);
  game.Cmd("click ShowBagPanel");
  game.Frames(1);
  EXPECT_EQ(game.Cmd("bagitem 20"), "carried 0.05 0.9 0 1");
  EXPECT_EQ(Visible("BagItem20"), "1");
  EXPECT_EQ(Visible("BagItem17"), "1") << "its row, 17 to 20, is in view";
  // Entries stand four to a row, so 20 is in the fifth row, and opening there has scrolled the
  // first row out of view.
  EXPECT_EQ(Visible("BagItem1"), "0");
}

TEST_F(ShopScenario, TheThirtyDumbbellsScrollIntoViewUnderTheBandsOfTheCard) {
  Returning(1, 0);
  game.Cmd("click ShowBagPanel");
  game.Frames(1);
  EXPECT_EQ(Visible("BagItem1"), "1");
  EXPECT_EQ(Visible("BagItem30"), "0");
  engine::Scene& scene = *game.app().scene();
  auto rectOf = [&](const char* name) { return scene.Find(name)->GetComponent<engine::RectTransform>()->WorldRect(); };
  const engine::UiRect grid = rectOf("BagGrid");
  // The wheel takes a screen position, so the grid's centre is multiplied by the canvas scale. The
  // large step is meant to reach the end: 30 entries make eight rows, the last holding 29 and 30.
  ASSERT_TRUE(ui::ScrollGrid::Wheel(scene, grid.center() * engine::Canvas::ScaleFactor(), 100));
  game.Frames(1);
  EXPECT_EQ(Visible("BagItem1"), "0");
  EXPECT_EQ(Visible("BagItem30"), "1");
  // Every entry drawn overlaps the grid, and where it sticks out a band of the card lies over it.
  const engine::UiRect top = rectOf("GridCoverTop"), bottom = rectOf("GridCoverBottom");
  for (int id = 1; id <= 30; ++id) {
    const std::string name = "BagItem" + std::to_string(id);
    if (Visible(name) != "1") continue;
    const engine::UiRect e = rectOf(name.c_str());
    // Here y grows upwards, so min.y is the lower edge. The first two checks demand a real overlap
    // with the grid, the last two that nothing passes the outer edge of a band. With a grid from
    // 100 to 500 and a top band ending at 560, an entry from 480 to 550 passes, while one from 490
    // to 570 would show above the band.
    EXPECT_LT(e.min.y, grid.min.y + grid.size.y) << name;
    EXPECT_GT(e.min.y + e.size.y, grid.min.y) << name;
    EXPECT_LE(e.min.y + e.size.y, top.min.y + top.size.y) << name;
    EXPECT_GE(e.min.y, bottom.min.y) << name;
  }
}

}  // namespace
