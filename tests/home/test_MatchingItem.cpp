// The name-and-flag row of a duel card: its waiting look, a fighter put in, the faults it logs.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/MatchingItem.h"
#include "support/EngineFixture.h"

namespace {

class MatchingItemTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Scene& s = NewScene();
    card = s.CreateObject("Card");
    card->SetActive(false);  // shown later, as the opponent's card is
    item = card->AddComponent<MatchingItem>();
    item->imgLoading = s.CreateObject("imgLoading", card)->AddComponent<engine::Image>();
    item->imgIconCountry = s.CreateObject("imgIconCountry", card)->AddComponent<engine::Image>();
    item->txtName = s.CreateObject("txtName", card)->AddComponent<engine::Text>();
    item->flagTextures = {"VN", "JP"};
  }
  bool Loading() const { return item->imgLoading->object()->activeSelf(); }
  bool Flag() const { return item->imgIconCountry->object()->activeSelf(); }

  engine::Object* card = nullptr;
  MatchingItem* item = nullptr;
};

TEST_F(MatchingItemTest, AFighterPutInTheFrameTheCardFirstShowsKeepsItsFlagAndName) {
  card->SetActive(true);
  const PlayerData rival(1, "Ayumi_Bar", "JP", 0);
  item->Init(&rival);  // before the card's first frame
  Frames(2);
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(Flag());
  EXPECT_EQ(item->imgIconCountry->sprite, "flags/JP");
  EXPECT_EQ(item->txtName->text, "Ayumi_Bar");

  // Hidden and shown again: the waiting look until the next fighter.
  card->SetActive(false);
  card->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Loading());
  EXPECT_FALSE(Flag());
}

TEST_F(MatchingItemTest, NoFighterOrAFlagNotPackagedIsLoggedAndTheCardStaysWaiting) {
  card->SetActive(true);
  Frames(1);
  EXPECT_EQ(item->txtName->text, "Waiting...");
  EXPECT_TRUE(Loading());

  item->Init(nullptr);
  EXPECT_TRUE(engine::Log::Contains("MatchingItem Init null"));
  EXPECT_TRUE(Loading());

  const PlayerData stranger(2, "Nobody", "XX", 0);
  item->Init(&stranger);
  EXPECT_TRUE(engine::Log::Contains("texture null XX"));
  EXPECT_FALSE(Flag());
  EXPECT_EQ(item->txtName->text, "Waiting...") << "the name is not put in without its flag";
}

}  // namespace
