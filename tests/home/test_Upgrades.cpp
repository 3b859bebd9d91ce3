// The upgrade panel: each row's next level, price and tint, buying with money and by an ad
// reward, the last level, and the home screen's badge of affordable upgrades.
#include <climits>
#include <string>

#include "home/PanelHomeFixture.h"
#include "home/UpgradeContent.h"

namespace {

using Type = GameConstant::UpgradeType;

class UpgradeTest : public PanelHomeFixture {
 protected:
  void SetUp() override {
    PanelHomeFixture::SetUp();
    // Four levels (0..3): prices 100, 250 and 400 for levels 1..3.
    upgrades.ListUpgrade = {Level(1.0f, 1.0f, 30, 0), Level(0.9f, 1.5f, 35, 100), Level(0.8f, 2.0f, 40, 250),
                            Level(0.75f, 3.0f, 45, 400)};
    StoreReturningPlayer();
  }
  // The cost belongs to the level being reached, not to the one being left, so level 0 carries a
  // price of 0.
  static Upgrade Level(float lift, float earn, float off, uint64_t cost) {
    Upgrade u;
    u.LiftSpeed = lift;
    u.EarnBonus = earn;
    u.OfflineBonus = off;
    u.Cost = cost;
    return u;
  }
  // Called before Launch, so that the rows and the badge start from these levels.
  static void StoreLevels(int lift, int earn, int off) {
    GameSave::PlayerLiftSpeedUpgrade(lift);
    GameSave::PlayerEarnUpgrade(earn);
    GameSave::PlayerOfflineUpgrade(off);
  }
  void Open() { home->ShowUpgradePanel->Click(); }
  UpgradeContent* Row(Type t) const {
    return home->UpgradePanel->FindChild(std::string("Upgrade") + GameConstant::UpgradeTypeName(t))->GetComponent<UpgradeContent>();
  }
  // White and Red each compare with one exact colour, so both can be false if a row has some other
  // tint.
  static bool White(UpgradeContent* r) { return r->BuyBtnSprite->color == UpgradeContent::kCanPay; }
  static bool Red(UpgradeContent* r) { return r->BuyBtnSprite->color == UpgradeContent::kCannotPay; }
  // Folds visibility and number into one text, so a hidden badge with an old number on it cannot
  // pass for a shown one.
  std::string Badge() const { return Shown(home->CanUpgrade) ? home->CanUpgradeNumber->text : "hidden"; }
};

// Each upgrade is judged alone against the whole money: 250 counts two, although 100 and 250
// together would cost 350.
TEST_F(UpgradeTest, TheBadgeCountsTheUpgradesTheMoneyPaysForAtTheExactPrice) {
  // Levels 0 / 1 / 2: the next levels cost 100, 250 and 400.
  struct Case {
    uint64_t money;
    const char* badge;
    bool liftWhite, earnWhite, offWhite;
  } const cases[] = {
      {99, "hidden", false, false, false}, {100, "1", true, false, false}, {249, "1", true, false, false},
      {250, "2", true, true, false},       {400, "3", true, true, true},
  };
  for (const Case& c : cases) {
    SetUp();
    StoreLevels(0, 1, 2);
    Launch();
    // Opened before the money changes, so the tints have to follow while the panel is up.
    Open();
    GameSave::PlayerMoney(c.money);
    EXPECT_EQ(Badge(), c.badge) << c.money;
    EXPECT_EQ(White(Row(Type::LIFT)), c.liftWhite) << c.money;
    EXPECT_EQ(White(Row(Type::EARN)), c.earnWhite) << c.money;
    EXPECT_EQ(White(Row(Type::OFFBONUS)), c.offWhite) << c.money;
    // Exactly one of the two tints must hold, which also rules out a third colour.
    for (Type t : {Type::LIFT, Type::EARN, Type::OFFBONUS}) EXPECT_NE(White(Row(t)), Red(Row(t)));
    TearDown();
  }
}

TEST_F(UpgradeTest, RowsShowTheNextLevelsValueAndPrice) {
  // Each row reads one level ahead: lift 0 shows level 1's 0.9, earn 1 shows level 2's 2.0 as 2,
  // and offline 2 shows level 3's 45 at a price of 400.
  StoreLevels(0, 1, 2);
  Launch();
  Open();
  EXPECT_EQ(Row(Type::LIFT)->ValueUpgradeText->text, "0.9");
  EXPECT_EQ(Row(Type::EARN)->ValueUpgradeText->text, "2");
  EXPECT_EQ(Row(Type::OFFBONUS)->ValueUpgradeText->text, "45");
  EXPECT_EQ(Row(Type::LIFT)->CostText->text, GameConstant::ConvertIntToString(100));
  EXPECT_EQ(Row(Type::OFFBONUS)->Cost, 400u);

  // Values print without trailing zeros, without the stray digits a float such as 0.972 carries,
  // and without an exponent or grouping for 5760.
  struct Case {
    float value;
    const char* text;
  } const cases[] = {{0.972f, "0.972"}, {1.5f, "1.5"}, {0.75f, "0.75"}, {35.0f, "35"}, {5760.0f, "5760"}, {1.0f, "1"}};
  for (const Case& c : cases)
    EXPECT_EQ(UpgradeContent::ValueText(Type::LIFT, Level(c.value, 0, 0, 0)), c.text);
}

TEST_F(UpgradeTest, BuyingLiftSpeedRaisesItsLevelAndEveryRowShowsItsNextLevel) {
  GameSave::PlayerMoney(1000);
  Launch();
  Open();
  const std::string earn = Row(Type::EARN)->ValueUpgradeText->text, off = Row(Type::OFFBONUS)->ValueUpgradeText->text;
  // Counted after the panel is open, so only the click's own write is measured.
  const uint64_t writes = engine::Prefs::WriteCount();
  Row(Type::LIFT)->BuyUpgrade->Click();
  EXPECT_EQ(engine::Prefs::WriteCount(), writes + 1) << "the price and the level are one commit";
  EXPECT_EQ(GameSave::PlayerLiftSpeedUpgrade(), 1);
  EXPECT_EQ(GameSave::PlayerMoney(), 900u);
  // Level 1 is now owned, so the row moves on to level 2: 0.8 for 250.
  EXPECT_EQ(Row(Type::LIFT)->ValueUpgradeText->text, "0.8");
  EXPECT_EQ(Row(Type::LIFT)->Cost, 250u);
  EXPECT_EQ(Row(Type::EARN)->ValueUpgradeText->text, earn);
  EXPECT_EQ(Row(Type::OFFBONUS)->ValueUpgradeText->text, off);
  // The 900 left covers each next level on its own: 250 for lift and 100 for each of the other
  // two.
  EXPECT_EQ(Badge(), "3");
}

TEST_F(UpgradeTest, OneShortOfThePriceBuysNothing) {
  GameSave::PlayerMoney(99);
  Launch();
  Open();
  Row(Type::EARN)->BuyUpgrade->Click();
  EXPECT_EQ(GameSave::PlayerEarnUpgrade(), 0);
  EXPECT_EQ(GameSave::PlayerMoney(), 99u);
  EXPECT_TRUE(Red(Row(Type::EARN)));
}

TEST_F(UpgradeTest, TheLastLevelShowsADashRefusesBothButtonsAndLeavesTheBadge) {
  StoreLevels(3, 0, 0);
  // Pays for either of the two remaining upgrades at 100, though not for both; the badge still
  // says 2.
  GameSave::PlayerMoney(150);
  Launch();
  EXPECT_EQ(Badge(), "2") << "only the two upgrades with a next level count";
  Open();
  UpgradeContent* lift = Row(Type::LIFT);
  EXPECT_EQ(lift->CostText->text, "-");
  // A price of 0 is within reach of any money. That is why the tint turns white below, and why the
  // badge and both ways of buying must check for the last level and not only the price.
  EXPECT_EQ(lift->Cost, 0u);
  EXPECT_TRUE(Shown(lift->Maxed));
  EXPECT_FALSE(Shown(lift->NextInfo));
  EXPECT_FALSE(Shown(Row(Type::EARN)->Maxed));
  EXPECT_TRUE(Shown(Row(Type::EARN)->NextInfo));
  GameSave::PlayerMoney(160);
  EXPECT_TRUE(White(lift)) << "white at the next money change";
  lift->BuyUpgrade->Click();
  lift->OnViewAds(true);
  EXPECT_EQ(GameSave::PlayerLiftSpeedUpgrade(), 3);
  EXPECT_EQ(GameSave::PlayerMoney(), 160u);
  EXPECT_EQ(Badge(), "2");
}

TEST_F(UpgradeTest, AHandEditedLevelPastTheTableIsTheLastLevel) {
  // 4 is the first level past the table, and INT_MAX is a level to which 1 cannot be added without
  // overflow.
  for (int level : {4, 1000, INT_MAX}) {
    SetUp();
    StoreLevels(level, 0, 0);
    GameSave::PlayerMoney(1000);
    Launch();
    Open();
    EXPECT_EQ(Row(Type::LIFT)->CostText->text, "-") << level;
    Row(Type::LIFT)->BuyUpgrade->Click();
    // The odd level is treated as the last one but stays in the save as it was; it is not cut down
    // to 3.
    EXPECT_EQ(GameSave::PlayerLiftSpeedUpgrade(), level);
    EXPECT_EQ(Badge(), "2") << level;
    TearDown();
  }
}

TEST_F(UpgradeTest, ALevelByAdShowsInTheRowAtOnceAndInTheBadgeAtTheNextMoneyChange) {
  // All three upgrades start at level 0 and cost 100 each, so the badge begins at 3.
  GameSave::PlayerMoney(100);
  Launch();
  Open();
  ASSERT_EQ(Badge(), "3");
  UpgradeContent* earn = Row(Type::EARN);
  earn->OnViewAds(false);
  EXPECT_EQ(GameSave::PlayerEarnUpgrade(), 0);
  earn->OnViewAds(true);
  EXPECT_EQ(GameSave::PlayerEarnUpgrade(), 1);
  EXPECT_EQ(GameSave::PlayerMoney(), 100u) << "no money is taken";
  EXPECT_EQ(earn->ValueUpgradeText->text, "2");
  EXPECT_TRUE(Red(earn)) << "the next level costs 250";
  EXPECT_EQ(Badge(), "3") << "the badge waits for a money change";
  // Any money change brings the recount: 101 pays for lift and offline at 100, but no longer for
  // earn at 250.
  GameSave::PlayerMoney(101);
  EXPECT_EQ(Badge(), "2");
}

}  // namespace
