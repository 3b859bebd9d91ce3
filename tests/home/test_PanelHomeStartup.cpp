// Start-up wiring, the first-launch setup and the way into normal play.
#include <regex>
#include <string>

#include "engine/ui/InputField.h"
#include "home/PanelHomeFixture.h"

namespace {

using PanelHomeStartupTest = PanelHomeFixture;

TEST_F(PanelHomeStartupTest, FirstLaunchProposesAStoredPlayerName) {
  for (uint64_t seed : {1u, 2u, 3u, 99u, 2024u}) {
    SetUp();
    // Seeded between SetUp and Launch, so that the proposed name is drawn from a known state
    // whatever SetUp did.
    engine::Random::Seed(seed);
    Launch();
    const std::string shown = home->Playername->text();
    std::smatch m;
    // The 1 after the underscore is a fixed part of the name and stays outside the group:
    // Player_14321 gives 4321. Matching the whole text also rules out a fifth digit.
    ASSERT_TRUE(std::regex_match(shown, m, std::regex("Player_1([0-9]{4})"))) << shown;
    const int n = std::stoi(m[1]);
    EXPECT_GE(n, 1000);
    EXPECT_LE(n, 9998);
    // Stored before the player presses anything.
    EXPECT_EQ(GameSave::GetPlayerName(), shown);
    EXPECT_TRUE(Shown(home->FirstPanel));
    EXPECT_TRUE(Shown(home->Tutorial_name));
    EXPECT_FALSE(Shown(home->normalUI));
    EXPECT_FALSE(Shown(home->CommonUI));
    EXPECT_FALSE(Shown(home->ConfigBtn));
    EXPECT_EQ(gm->mode, GameplayManager::Mode::WAIT);
    TearDown();
  }
}

TEST_F(PanelHomeStartupTest, TypingTheNameSwapsTheNameHintForTheStartHint) {
  Launch();
  // Changing the text is enough to swap the hints; no button is pressed.
  home->Playername->SetText("Ann");
  EXPECT_FALSE(Shown(home->Tutorial_name));
  EXPECT_TRUE(Shown(home->Tutorial_start));
}

TEST_F(PanelHomeStartupTest, StartStoresTheNameExactlyAsTyped) {
  // Surrounding spaces, an empty name, multi-byte characters and 300 letters: the name must not be
  // trimmed, replaced, re-encoded or shortened.
  const std::string names[] = {"  Ann  ", "", "Zoë the Strong 💪", std::string(300, 'x')};
  for (const std::string& name : names) {
    SetUp();
    Launch();
    // Replaces the proposal that Launch has already stored. For the empty name this means the save
    // ends up empty and does not fall back to the proposed name.
    home->Playername->SetText(name);
    home->Gender2->Click();
    home->StartGameBtn->Click();
    EXPECT_EQ(GameSave::GetPlayerName(), name);
    EXPECT_EQ(GameSave::GetSex(), 1);
    EXPECT_EQ(GameSave::GetItemCarry(), 1);
    EXPECT_FALSE(Shown(home->FirstPanel));
    EXPECT_FALSE(Shown(home->Tutorial_name));
    EXPECT_FALSE(Shown(home->Tutorial_start));
    EXPECT_TRUE(Shown(home->normalUI));
    EXPECT_TRUE(Shown(home->CommonUI));
    EXPECT_TRUE(Shown(home->ConfigBtn));
    EXPECT_TRUE(Shown(home->Tutorial_Click));
    EXPECT_EQ(gm->mode, GameplayManager::Mode::NORMAL);
    // The card shows the first dumbbell at once (StartGame announces the carried item).
    EXPECT_EQ(home->NowItemName->text, "Bar");
    TearDown();
  }
}

TEST_F(PanelHomeStartupTest, TheTapHintComesOnlyBeforeTheFirstTutorialStep) {
  // The player still goes through the first-launch panel here, but the tutorial is already past
  // step 0, so pressing start must not bring up the tap hint that the previous test expects.
  GameSave::Tutorial(1);
  Launch();
  home->StartGameBtn->Click();
  EXPECT_FALSE(Shown(home->Tutorial_Click));
}

TEST_F(PanelHomeStartupTest, AReturningPlayerEntersNormalPlayAndKeepsTheName) {
  GameSave::GetPlayerName("Kim");
  // Dumbbell 2 is both carried and the best owned, so the current card shows Iron and the next
  // card offers number 3 at 500.
  StoreReturningPlayer(2, 2);
  Launch();
  EXPECT_EQ(GameSave::GetPlayerName(), "Kim");
  EXPECT_FALSE(Shown(home->FirstPanel));
  EXPECT_TRUE(Shown(home->normalUI));
  EXPECT_TRUE(Shown(home->CommonUI));
  EXPECT_EQ(gm->mode, GameplayManager::Mode::NORMAL);
  EXPECT_EQ(home->NowItemName->text, "Iron");
  EXPECT_EQ(home->BuyId, 3);
  EXPECT_EQ(home->Cost, 500u);
}

TEST_F(PanelHomeStartupTest, ButtonsOfThisScreenAreWired) {
  StoreReturningPlayer();
  GameSave::PlayerPow(40);
  Launch();

  home->ShowBagPanel->Click();
  EXPECT_TRUE(Shown(home->BagPanel));
  home->ConfigBtn->Click();
  EXPECT_TRUE(Shown(home->configPanel));
  // Opened directly, because only the close button is under test here.
  home->UpgradePanel->SetActive(true);
  home->UpgradeClose->Click();
  EXPECT_FALSE(Shown(home->UpgradePanel));

  // Selling trades power for money one for one. Both stored values change within the click; only
  // the shown text lags behind.
  home->BtnSell->Click();
  EXPECT_EQ(GameSave::PlayerPow(), 0u);
  EXPECT_EQ(GameSave::PlayerMoney(), 40u);
  Run(2.0);  // the read-out counts up to the money stored
  EXPECT_EQ(home->Money->text, GameConstant::ConvertIntToString(40));
}

// Five listeners are spread over four events, because the item event has two of them. The expected
// drops of 1, 1, 2 and 1 add up to those five.
TEST_F(PanelHomeStartupTest, TheControllerAddsItsFiveListenersAndRemovesThemWhenDestroyed) {
  const char* events[] = {GameConstant::POW_CHANGE, GameConstant::MONEY_CHANGE, GameConstant::ITEM_CHANGE,
                          GameConstant::POW_MULTI_CHANGE};
  StoreReturningPlayer();
  Launch();
  std::size_t withHome[4];
  // Other objects may listen to the same events, so the test compares the counts before and after
  // and not absolute numbers.
  for (int i = 0; i < 4; ++i) withHome[i] = Messenger::ListenerCount(events[i]);
  // The counts are unsigned, so taking 2 from a smaller count would wrap to a huge number.
  EXPECT_GE(withHome[2], 2u);
  // Emptied just before the destruction, so that a Messenger line found later can only come from
  // removing the listeners.
  engine::Log::Clear();
  scene->Destroy(home->object());
  const std::size_t removed[] = {1, 1, 2, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Messenger::ListenerCount(events[i]), withHome[i] - removed[i]) << events[i];
  EXPECT_FALSE(engine::Log::Contains("Messenger")) << "every removal named a listener the bus had";
  // Changes after that reach nobody and break nothing.
  GameSave::PlayerPow(10);
  // Two more frames give anything put off by the power change a chance to show itself.
  Frames(2);
}

TEST_F(PanelHomeStartupTest, PowerMultiplierEventRefreshesTheCurrentCard) {
  StoreReturningPlayer();
  Launch();
  // A planted text proves that the event itself rewrites the card. The expected 50 is the Bar's
  // gain at earn level 0.
  home->NowItemPowPerLift->text = "stale";
  Messenger::Broadcast(GameConstant::POW_MULTI_CHANGE);
  EXPECT_EQ(home->NowItemPowPerLift->text, "50");
}

}  // namespace
