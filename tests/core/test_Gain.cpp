/*
 * Checks the gain and lift time that a GameplayManager works out from the carried item, an upgrade
 * table and its boost fields. The fixture builds a new scene, tables and manager for each test. A
 * test then overwrites a table or boost and calls the getters, which must follow the changed
 * values.
 */
#include <gtest/gtest.h>

#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"

namespace {

// A bare gameplay controller over hand-made tables (no screen, no figure).
class GainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
    engine::Scene::SetCurrent(&scene);
    items.listItem = {Item{1, "Bar", "item_1", "", 0, 10, 0.5f}};
    engine::Object* o = scene.CreateObject("GameplayManager");
    // The object stays inactive while the component is added, so both table pointers are set
    // before it becomes active.
    o->SetActive(false);
    gm = o->AddComponent<GameplayManager>();
    gm->listItem = &items;
    gm->upgradeData = &upgrades;
    o->SetActive(true);
    gm->ItemCarry = &items.listItem[0];
  }
  void TearDown() override { engine::Log::SetEcho(true); }
  engine::Scene scene;
  ListItem items;
  UpgradeData upgrades;
  GameplayManager* gm = nullptr;
};

TEST_F(GainTest, EarnBonusIsTruncatedBeforeMultiplying) {
  struct Case {
    float bonus;
    int doubleGain;
    uint64_t gain;
  };
  // With PowPerLift 10, a bonus of 2.9 counts as 2 and gives 20, while 0.9 counts as 0 and gives
  // nothing.
  const Case cases[] = {{1.5f, 1, 10}, {1.5f, 2, 20}, {2.9f, 1, 20}, {0.9f, 1, 0}, {20.0f, 2, 400}};
  for (const Case& c : cases) {
    upgrades.ListUpgrade = {Upgrade{1.0f, c.bonus, 30.0f, 0}};
    gm->doubleGain = c.doubleGain;
    EXPECT_EQ(gm->GainPerLift(), c.gain) << c.bonus << " x" << c.doubleGain;
  }
}

TEST_F(GainTest, SuperBootsAtTheLastLevelUseTheLastRecord) {
  upgrades.ListUpgrade = {Upgrade{1.0f, 1.0f, 30.0f, 0}, Upgrade{0.5f, 3.0f, 60.0f, 100}};
  GameSave::PlayerLiftSpeedUpgrade(1);
  GameSave::PlayerEarnUpgrade(1);
  gm->superboots = 1;
  EXPECT_FLOAT_EQ(gm->GetTimeLiftSpeed(), 0.5f * 0.5f * 0.2f);
  EXPECT_EQ(gm->GainPerLift(), 30u);
}

TEST_F(GainTest, GainSaturatesInsteadOfWrapping) {
  // 2^63 times 3 wraps to 2^63 in 64 bits, so only a saturating product reaches UINT64_MAX.
  items.listItem[0].PowPerLift = uint64_t(1) << 63;
  upgrades.ListUpgrade = {Upgrade{1.0f, 3.0f, 30.0f, 0}};
  EXPECT_EQ(gm->GainPerLift(), UINT64_MAX);
}

}  // namespace
