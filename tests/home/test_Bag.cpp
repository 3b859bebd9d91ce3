// The bag: one entry per dumbbell made on the first showing, the entry states and selection
// tints, the detail area's equip / buy / ad buttons and the buy button's tint on money changes,
// and purchases that can no longer apply.
#include <string>

#include "home/BagItem.h"
#include "home/BagPanel.h"
#include "home/PanelHomeFixture.h"

namespace {

using State = BagItem::State;

// Checks the bag against the stored game: each test prepares money and ownership, calls Launch,
// then Open, and then presses entries or calls the panel's handlers. The order matters, since
// Launch builds the scene from the store and bag stays null until Open has run. Results are read
// from both sides, the tints and controls shown and the values in GameSave. Many GameSave names
// both read and write: without an argument they return the value, with one they store it.
class BagTest : public PanelHomeFixture {
 protected:
  void SetUp() override {
    PanelHomeFixture::SetUp();
    // A six-figure price, so that the shortened number on the entry's badge differs from the full
    // digits in the detail area.
    items.listItem.push_back(Dumbbell(4, "Gold", 123456, 900));
    // Stores dumbbell 1 as both carried and best. A test that needs other values calls this again
    // before Launch.
    StoreReturningPlayer();
  }

  void Open() {
    home->ShowBagPanel->Click();
    bag = home->BagPanel->GetComponent<BagPanel>();
    // A failed ASSERT returns from this helper only, and the calling test carries on.
    ASSERT_NE(bag, nullptr);
  }
  // Finds an entry by dumbbell id, not by position, and gives null when there is none. Tint and
  // Pick use the result unchecked, so they need an id that is in the table and an opened bag.
  BagItem* Entry(int id) const {
    engine::Object* o = home->BagPanel->FindChild("BagItem" + std::to_string(id));
    return o ? o->GetComponent<BagItem>() : nullptr;
  }
  glm::vec4 Tint(int id) const { return Entry(id)->thisSprite->color; }
  void Pick(int id) { Entry(id)->btn->Click(); }
  glm::vec4 CostTint() const { return bag->CostBtn->object()->GetComponent<engine::Image>()->color; }
  // Which detail controls are up: equip, equipped, buy, ad.
  std::string Detail() const {
    std::string s;
    // The order is fixed and every word but the last carries a trailing space, so expected texts
    // read "equip ", "equipped " or "buy ad".
    s += Shown(bag->EquipBtn) ? "equip " : "";
    s += Shown(bag->Equiped) ? "equipped " : "";
    s += Shown(bag->CostBtn) ? "buy " : "";
    s += Shown(bag->AdsBtn) ? "ad" : "";
    return s;
  }

  BagPanel* bag = nullptr;
};

TEST_F(BagTest, AFreshGameShowsTheFirstDumbbellInHandTheSecondForSaleAndTheRestLocked) {
  Launch();
  Open();
  // Three dumbbells from the base fixture and the one added in SetUp.
  ASSERT_EQ(home->BagPanel->FindChild("container")->childCount(), 4u);
  EXPECT_EQ(Entry(1)->state(), State::Carried);
  EXPECT_EQ(Tint(1), BagItem::kSelectedCarried) << "carried and selected on opening";
  EXPECT_TRUE(Shown(Entry(1)->ItemSelected));
  EXPECT_EQ(Entry(2)->state(), State::Buyable);
  EXPECT_EQ(Tint(2), BagItem::kWhite);
  EXPECT_TRUE(Shown(Entry(2)->ItemCost));
  EXPECT_EQ(Entry(2)->ItemCostText->text, GameConstant::ConvertIntToString(100));
  EXPECT_EQ(Entry(2)->ItemName->text, "Iron");
  EXPECT_EQ(Entry(2)->ImgSprite->sprite, "item_2");
  for (int id : {3, 4}) {
    EXPECT_EQ(Entry(id)->state(), State::Locked) << id;
    EXPECT_TRUE(Shown(Entry(id)->LockObject)) << id;
    EXPECT_FALSE(Shown(Entry(id)->UnLockObject)) << id;
    EXPECT_FALSE(Entry(id)->btn->interactable) << "a locked entry cannot be picked";
  }
  EXPECT_EQ(bag->Selected->ItemId, 1);
  EXPECT_EQ(bag->SelectedName->text, "Bar");
  // The bonus counts as its whole part: 50 x 1 = 50, where the full 1.9 would give 95.
  EXPECT_EQ(bag->SelectedGain->text, "Gain muscle 50") << "power per lift times the whole earn bonus (1.9)";
  EXPECT_EQ(Detail(), "equipped ");

  // Shown again: the same entries, not a second set.
  bag->Close();
  Open();
  EXPECT_EQ(home->BagPanel->FindChild("container")->childCount(), 4u);
}

TEST_F(BagTest, SelectionTintsEveryEntryAndTheBuyButtonFollowsTheMoney) {
  // One short of dumbbell 2's price of 100, so a single coin more moves the tint across the
  // boundary.
  GameSave::PlayerMoney(99);
  Launch();
  Open();
  Pick(2);
  EXPECT_EQ(Tint(2), BagItem::kSelected);
  EXPECT_EQ(Tint(1), BagItem::kCarried);
  EXPECT_EQ(Detail(), "buy ad");
  EXPECT_EQ(bag->SelectedCost->text, "100");
  EXPECT_EQ(CostTint(), glm::vec4(1, 0, 0, 1)) << "red: the money does not pay";
  GameSave::PlayerMoney(100);
  EXPECT_EQ(CostTint(), glm::vec4(0, 0, 1, 1)) << "blue at the exact price, without picking again";
  GameSave::PlayerMoney(99);
  EXPECT_EQ(CostTint(), glm::vec4(1, 0, 0, 1));

  Pick(1);
  EXPECT_EQ(Tint(1), BagItem::kSelectedCarried);
  EXPECT_EQ(Tint(2), BagItem::kWhite);
  EXPECT_EQ(Detail(), "equipped ");
}

TEST_F(BagTest, ThePriceShowsEveryDigitWhereTheBadgeIsShort) {
  // With 3 as the best owned, dumbbell 4 is the next for sale. Otherwise it would be locked and
  // could not be picked.
  StoreReturningPlayer(3, 3);
  Launch();
  Open();
  Pick(4);
  EXPECT_EQ(bag->SelectedCost->text, "123456");
  EXPECT_EQ(Entry(4)->ItemCostText->text, GameConstant::ConvertIntToString(123456));
  // Makes sure the badge really is shortened, or the two checks above could pass with the same
  // text in both places.
  EXPECT_NE(Entry(4)->ItemCostText->text, "123456");
}

TEST_F(BagTest, BuyingAtTheExactPriceCarriesItAndOneShortDoesNothing) {
  GameSave::PlayerMoney(99);
  Launch();
  Open();
  Pick(2);
  bag->CostBtn->Click();
  EXPECT_EQ(GameSave::PlayerMoney(), 99u);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 1);
  EXPECT_EQ(Detail(), "buy ad");

  GameSave::PlayerMoney(100);
  // Counted after the money is set, so the difference holds only the writes of the purchase
  // itself.
  const uint64_t writes = engine::Prefs::WriteCount();
  bag->CostBtn->Click();
  EXPECT_EQ(engine::Prefs::WriteCount(), writes + 1) << "one commit for the whole purchase";
  EXPECT_EQ(GameSave::PlayerMoney(), 0u);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 2);
  EXPECT_EQ(GameSave::GetItemCarry(), 2);
  EXPECT_EQ(Detail(), "equipped ");
  // The entries followed: 2 in hand, 1 owned, 3 for sale now.
  EXPECT_EQ(Entry(1)->state(), State::Owned);
  EXPECT_EQ(Tint(1), BagItem::kWhite);
  EXPECT_EQ(Entry(2)->state(), State::Carried);
  EXPECT_EQ(Entry(3)->state(), State::Buyable);
  EXPECT_TRUE(Entry(3)->btn->interactable);
  EXPECT_EQ(home->BuyId, 3) << "the home card moved on too";
}

TEST_F(BagTest, ADumbbellBoughtMeanwhileOnTheHomeCardIsNeitherChargedNorGrantedAgain) {
  GameSave::PlayerMoney(250);
  Launch();
  Open();
  Pick(2);
  home->OnClickBuyItem();  // the home card sells item 2 while the bag still offers it
  ASSERT_EQ(GameSave::PlayerMoney(), 150u);
  ASSERT_EQ(GameSave::GetMaxItemCarry(), 2);
  // Moves the hand off dumbbell 2, so that a second grant would show as the hand changing back to
  // 2.
  GameSave::GetItemCarry(1);  // back to the first dumbbell in hand

  // The 150 left would pay the price of 100 again, so only the ownership can stop this purchase.
  bag->BuyItem();
  EXPECT_EQ(GameSave::PlayerMoney(), 150u);
  bag->OnViewAds(true);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 2);
  EXPECT_EQ(GameSave::GetItemCarry(), 1) << "nothing was granted, so the hand did not change";
}

TEST_F(BagTest, AnAdRewardGrantsTheSelectedDumbbellWithoutCountingOrCharging) {
  // Far below the price of 100, so the dumbbell can only have come from the reward.
  GameSave::PlayerMoney(5);
  Launch();
  Open();
  Pick(2);
  // The ad's outcome is handed straight to the panel: false grants nothing, and the true that
  // follows grants the selected dumbbell.
  bag->OnViewAds(false);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 1);
  bag->OnViewAds(true);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 2);
  EXPECT_EQ(GameSave::GetItemCarry(), 2);
  EXPECT_EQ(GameSave::PlayerMoney(), 5u);
  EXPECT_EQ(GameSave::SessionRewardCount(), 0);
  EXPECT_EQ(Detail(), "equipped ");
}

TEST_F(BagTest, EquippingAnOwnedDumbbellPutsItInHand) {
  StoreReturningPlayer(3, 3);
  Launch();
  Open();
  EXPECT_EQ(Entry(3)->state(), State::Carried);
  Pick(1);
  EXPECT_EQ(Detail(), "equip ");
  bag->EquipBtn->Click();
  EXPECT_EQ(GameSave::GetItemCarry(), 1);
  // The gameplay manager must follow too, not only the stored value.
  EXPECT_EQ(gm->CarriedItem()->ItemId, 1);
  EXPECT_EQ(Detail(), "equipped ");
  EXPECT_EQ(Entry(1)->state(), State::Carried);
  EXPECT_EQ(Entry(3)->state(), State::Owned);
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 3) << "equipping never lowers the best";
}

TEST_F(BagTest, AfterTheLastDumbbellEveryEntryIsOwnedOrCarried) {
  // The hand comes first, then the best: 2 is carried and 4, the last in the table, is owned, so
  // the home screen has no next item to offer.
  StoreReturningPlayer(2, 4);
  Launch();
  Open();
  EXPECT_FALSE(Shown(home->NextItem));
  for (int id : {1, 3, 4}) EXPECT_EQ(Entry(id)->state(), State::Owned) << id;
  EXPECT_EQ(Entry(2)->state(), State::Carried);
}

}  // namespace
