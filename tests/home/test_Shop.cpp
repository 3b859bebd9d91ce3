// The next-dumbbell card as a shop: the buy button by money, buying with money and by an ad
// reward, the boost offers a purchase opens, the buttons that unlock with the best dumbbell, and
// the tutorial steps buying moves.
#include <cstdint>
#include <limits>
#include <vector>

#include "home/PanelHomeFixture.h"

namespace {

class ShopTest : public PanelHomeFixture {
 protected:
  void SetUp() override {
    PanelHomeFixture::SetUp();
    // Ten dumbbells, item n costing 100 * (n - 1): enough for every unlock.
    items.listItem.clear();
    // The ids start at 1 while the list starts at 0, so item n sits at index n - 1. Item 1 is
    // free, item 2 costs 100 and item 10 costs 900.
    for (int id = 1; id <= 10; ++id) items.listItem.push_back(Dumbbell(id, std::to_string(id), 100u * uint64_t(id - 1), 10u * uint64_t(id)));
    StoreReturningPlayer();
  }
  void TearDown() override {
    // The hook is static and outlives the panel, while the tests install lambdas that hold a
    // reference to a local vector. Clearing it here keeps a later call from writing to a vector
    // that is gone.
    PanelHome::StampOfferClock = nullptr;
    PanelHomeFixture::TearDown();
  }

  bool Enough() const { return Shown(home->NextItemBtnBuyEnough); }
  bool NotEnough() const { return Shown(home->NextItemBtnBuyNotEnough); }
  // The offer popups (each the parent of its offer button) that are up.
  std::vector<std::string> OpenOffers() const {
    std::vector<std::string> open;
    for (engine::Button* b : {home->AutoClickPop.get(), home->DoubleGainPop.get(), home->DoubleHandPop.get()})
      if (b->object()->parent()->activeInHierarchy()) open.push_back(b->object()->parent()->name);
    return open;
  }
};

TEST_F(ShopTest, TheBuyButtonShowsWhenTheMoneyReachesThePriceFromTheFirstFrame) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    uint64_t money;
    bool enough;
  } const cases[] = {{0, false}, {99, false}, {100, true}, {kMax, true}};
  for (const Case& c : cases) {
    SetUp();
    // Stored before Launch, so the right button must already be up without any later money change.
    GameSave::PlayerMoney(c.money);  // a relaunch with this much money
    Launch();
    ASSERT_EQ(home->Cost, 100u);
    EXPECT_EQ(Enough(), c.enough) << c.money;
    EXPECT_EQ(NotEnough(), !c.enough) << c.money;
    TearDown();
  }
  // The loop has torn down its last case, so this part needs its own SetUp, which gtest's TearDown
  // then closes. It checks that the buttons swap both ways while the screen is running.
  SetUp();
  Launch();
  GameSave::PlayerMoney(100);
  EXPECT_TRUE(Enough());
  GameSave::PlayerMoney(99);
  EXPECT_FALSE(Enough());
  EXPECT_TRUE(NotEnough());
}

TEST_F(ShopTest, BuyingAtTheExactPriceLeavesNoMoneyAndOneShortChangesNothing) {
  GameSave::PlayerMoney(100);
  Launch();
  home->NextItemBtnBuyEnough->Click();
  EXPECT_EQ(GameSave::PlayerMoney(), 0u);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 2);
  EXPECT_EQ(GameSave::GetItemCarry(), 2);
  EXPECT_EQ(gm->CarriedItem()->ItemId, 2) << "the new dumbbell is in hand at once";
  EXPECT_EQ(home->BuyId, 3);
  EXPECT_EQ(home->Cost, 200u);
  EXPECT_TRUE(NotEnough());

  // One short of the 200 that dumbbell 3 costs.
  GameSave::PlayerMoney(199);
  home->OnClickBuyItem();  // the unaffordable button does nothing; the operation refuses too
  EXPECT_EQ(GameSave::PlayerMoney(), 199u);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 2);
  EXPECT_EQ(GameSave::GetItemCarry(), 2);
}

TEST_F(ShopTest, ThePurchaseLandsInTheSaveAsOneCommit) {
  GameSave::PlayerMoney(100);
  Launch();
  // Taken after Launch, so that writes made at start-up are not counted. Money, best and carried
  // dumbbell change together; with separate writes, a quit in between could leave the price paid
  // and no dumbbell stored.
  const uint64_t commits = engine::Prefs::WriteCount();
  home->OnClickBuyItem();
  EXPECT_EQ(engine::Prefs::WriteCount(), commits + 1);
}

TEST_F(ShopTest, AfterTheLastDumbbellNothingMoreIsSold) {
  StoreReturningPlayer(10, 10);
  // More than the dearest dumbbell costs, so both ways of buying must refuse because nothing is
  // left to sell, not for lack of money. The refused ad reward is not counted either.
  GameSave::PlayerMoney(5000);
  Launch();
  EXPECT_FALSE(Shown(home->NextItem));
  home->OnClickBuyItem();
  home->OnClickAdsItem(true);
  EXPECT_EQ(GameSave::PlayerMoney(), 5000u);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 10);
  EXPECT_EQ(GameSave::SessionRewardCount(), 0);
}

// Auto click unlocks at 3, the duel at 5, double gain at 6 and double hand at 9; the cases include
// the best dumbbell just below and at each limit.
TEST_F(ShopTest, FeatureButtonsUnlockWithTheBestDumbbell) {
  struct Case {
    int best;
    bool autoClick, doubleGain, doubleHand, duel;
  } const cases[] = {
      {1, false, false, false, false}, {2, false, false, false, false}, {3, true, false, false, false},
      {4, true, false, false, false},  {5, true, false, false, true},   {6, true, true, false, true},
      {8, true, true, false, true},    {9, true, true, true, true},     {10, true, true, true, true},
  };
  for (const Case& c : cases) {
    SetUp();
    // The carried dumbbell stays 1 throughout, so only the best owned one can cause an unlock.
    StoreReturningPlayer(1, c.best);
    Launch();
    EXPECT_EQ(Shown(home->AutoclickBoots), c.autoClick) << "best " << c.best;
    EXPECT_EQ(Shown(home->DoubleGainBtn), c.doubleGain) << "best " << c.best;
    EXPECT_EQ(Shown(home->DoubleHandBtn), c.doubleHand) << "best " << c.best;
    EXPECT_EQ(Shown(home->PVPBtn), c.duel) << "best " << c.best;
    // The fake duel button takes the place of the real one until the unlock, so exactly one of the
    // two is shown.
    EXPECT_EQ(Shown(home->PVPBtnFake), !c.duel) << "best " << c.best;
    TearDown();
  }
}

TEST_F(ShopTest, ARunningBoostKeepsItsButtonHidden) {
  // Best 9 unlocks all three boosts, so a hidden button can only come from the running boost.
  StoreReturningPlayer(1, 9);
  Launch();
  gm->autoClickBoots = true;
  gm->doubleGain = 2;
  gm->doubleHand = true;
  // The flags were set after Launch, so the refresh is run by hand to make the card read them.
  home->OnBuyItem();
  EXPECT_FALSE(Shown(home->AutoclickBoots));
  EXPECT_FALSE(Shown(home->DoubleGainBtn));
  EXPECT_FALSE(Shown(home->DoubleHandBtn));
  EXPECT_TRUE(Shown(home->PVPBtn));
}

// Offers open at best 2, 5 and 8, judged before the purchase. The bought dumbbell is then 3, 6 or
// 9, the very one that unlocks the offered boost.
TEST_F(ShopTest, BuyingWithMoneyOpensTheOfferOfTheBestDumbbellBeforeThePurchase) {
  struct Case {
    int best;
    std::vector<std::string> offers;
  } const cases[] = {
      {1, {}}, {2, {"AutoClickPopup"}}, {3, {}}, {5, {"DoubleGainPopup"}}, {8, {"DoubleHandPopup"}}, {9, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<float> stamps;
    PanelHome::StampOfferClock = [&stamps](float t) { stamps.push_back(t); };
    StoreReturningPlayer(c.best, c.best);
    GameSave::PlayerMoney(100000);
    Launch();
    // Moves the clock on from the launch, so that a stamp taken at start-up would not match the
    // time of the purchase.
    Frames(30);
    home->OnClickBuyItem();
    EXPECT_EQ(GameSave::GetMaxItemCarry(), c.best + 1);
    EXPECT_EQ(OpenOffers(), c.offers) << "best " << c.best;
    ASSERT_EQ(stamps.size(), c.offers.size()) << "the offer clock restarts exactly when an offer opens";
    if (!stamps.empty()) {
      // No frame runs between the purchase and this check, so the stamp must equal the current
      // real time.
      EXPECT_FLOAT_EQ(stamps[0], float(engine::Time::realtimeSinceStartup()));
    }
    TearDown();
  }
}

TEST_F(ShopTest, AnAdRewardGrantsTheCardsDumbbellAndOpensNoOffer) {
  std::vector<float> stamps;
  PanelHome::StampOfferClock = [&stamps](float t) { stamps.push_back(t); };
  // At best 2 a purchase with money would open the auto-click offer, which makes it the case where
  // the ad path has to differ.
  StoreReturningPlayer(2, 2);
  GameSave::PlayerMoney(7);
  GameSave::Tutorial(1);
  Launch();
  // False means no reward was earned: nothing is granted or counted.
  home->OnClickAdsItem(false);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 2);
  EXPECT_EQ(GameSave::SessionRewardCount(), 0);

  home->OnClickAdsItem(true);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 3);
  EXPECT_EQ(GameSave::GetItemCarry(), 3);
  // Dumbbell 3 costs 200, so 7 could never have paid for it, and it is left untouched.
  EXPECT_EQ(GameSave::PlayerMoney(), 7u);
  EXPECT_EQ(GameSave::SessionRewardCount(), 1);
  EXPECT_EQ(GameSave::Tutorial(), 1) << "the ad path does not advance the tutorial";
  EXPECT_TRUE(OpenOffers().empty());
  EXPECT_TRUE(stamps.empty());
  EXPECT_TRUE(Shown(home->AutoclickBoots));
  EXPECT_EQ(home->BuyId, 4);
}

TEST_F(ShopTest, BuyingMovesTheTutorialFromTheBuyHintToTheDuelHint) {
  // Step 1 -> 2 takes a purchase with at least 15 money before the price is paid.
  struct Case {
    // With 14 of 14 the purchase succeeds but the step stays 1. With 15 of 14 only 1 is left, yet
    // the step moves on, since the money before paying decides.
    uint64_t price, money;
    int step;
  } const cases[] = {{14, 14, 1}, {14, 15, 2}, {100, 100, 2}};
  for (const Case& c : cases) {
    SetUp();
    // Index 1 is dumbbell 2, the next one for sale. The price must change before Launch, which
    // copies it into Cost.
    items.listItem[1].Cost = c.price;
    GameSave::Tutorial(1);
    GameSave::PlayerMoney(c.money);
    Launch();
    ASSERT_TRUE(Shown(home->Tutorial2));
    home->OnClickBuyItem();
    ASSERT_EQ(GameSave::GetMaxItemCarry(), 2);
    EXPECT_EQ(GameSave::Tutorial(), c.step) << "price " << c.price << ", money " << c.money;
    // The hint goes with the step, not with the money: after paying 14 of 14 it stays up although
    // nothing is left.
    EXPECT_EQ(Shown(home->Tutorial2), c.step == 1);
    TearDown();
  }

  // Step 2 -> 3 when the card's refresh first finds the duel open (best 5), whoever bought.
  SetUp();
  // Best 4 is one below the duel's unlock, so the change to 5 is what moves the step.
  StoreReturningPlayer(4, 4);
  GameSave::Tutorial(2);
  Launch();
  EXPECT_FALSE(Shown(home->Tutorial3));
  GameSave::GetMaxItemCarry(5);
  GameSave::GetItemCarry(5);  // as the bag or an ad would
  EXPECT_EQ(GameSave::Tutorial(), 3);
  EXPECT_TRUE(Shown(home->Tutorial3));
}

}  // namespace
