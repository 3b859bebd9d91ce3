// The settings popup and the rating prompt in the real scene: the switches over the stored
// volumes (shown as stored, written only by the player, kept across a restart), game time
// stopped while the settings are open and given back after, the rating answer kept and the
// store page handed to the link opener; the settings of the store links and the reminders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameSave.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "home/PanelSettingController.h"
#include "services/ServicesConfig.h"
#include "support/GameHarness.h"

namespace {

class SettingsScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Links::Use(engine::Links::Recording());
    engine::Links::TakeRecorded();
  }
  void TearDown() override {
    engine::Links::Use(nullptr);
    ServicesConfig::Use(ServicesConfig{});
  }
  void OpenSettings() {
    game.Cmd("click ConfigBtn");
    ASSERT_EQ(game.Cmd("visible configPanel"), "1");
  }
  bool On(const char* toggle) { return game.app().scene()->Find(toggle)->GetComponent<engine::Toggle>()->isOn(); }

  GameHarness game;
};

TEST_F(SettingsScenario, TheSwitchesShowTheStoredVolumesAndSwitchingWritesThem) {
  game.Cmd("setpref MUSIC_KEY float -80");
  game.LaunchAndFinishFirstLaunch();
  OpenSettings();
  EXPECT_FALSE(On("tog_Music"));
  EXPECT_TRUE(On("tog_Sound"));
  game.Cmd("click tog_Music");
  EXPECT_EQ(game.Cmd("pref MUSIC_KEY"), "1");
  game.Cmd("click tog_Sound");
  EXPECT_EQ(game.Cmd("pref SOUND_KEY"), "-80");
  EXPECT_TRUE(engine::Log::Contains("music"));
}

TEST_F(SettingsScenario, AStoredValueOfAnotherFormReadsByTheRuleAndStaysUntilThePlayerSwitches) {
  game.LaunchAndFinishFirstLaunch();
  // Written behind the game's back after the start-up reload: a text, and an old build's 0.5.
  game.Cmd("setpref MUSIC_KEY string loud");
  game.Cmd("setpref SOUND_KEY float 0.5");
  OpenSettings();
  EXPECT_TRUE(On("tog_Music")) << "not a number: the default, on";
  EXPECT_TRUE(On("tog_Sound")) << "above 0: on";
  game.Cmd("click configPanel/CloseBtn");
  OpenSettings();
  EXPECT_EQ(game.Cmd("pref MUSIC_KEY"), "loud") << "showing the switches writes nothing";
  EXPECT_EQ(game.Cmd("pref SOUND_KEY"), "0.5");
  game.Cmd("click tog_Sound");
  EXPECT_EQ(game.Cmd("pref SOUND_KEY"), "-80");
}

TEST_F(SettingsScenario, TheSwitchesSurviveARestart) {
  game.LaunchAndFinishFirstLaunch();
  OpenSettings();
  game.Cmd("click tog_Music");
  game.Cmd("click tog_Sound");
  game.Cmd("restart");
  EXPECT_EQ(game.Cmd("pref MUSIC_KEY"), "-80");
  EXPECT_EQ(game.Cmd("pref SOUND_KEY"), "-80");
  OpenSettings();
  EXPECT_FALSE(On("tog_Music"));
  EXPECT_FALSE(On("tog_Sound"));
  game.Cmd("click tog_Music");
  game.Cmd("restart");
  OpenSettings();
  EXPECT_TRUE(On("tog_Music"));
  EXPECT_FALSE(On("tog_Sound"));
}

TEST_F(SettingsScenario, GameTimeStandsStillWhileTheSettingsAreOpenAndComesBackAfter) {
  game.LaunchAndFinishFirstLaunch();
  OpenSettings();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const double gameTime = engine::Time::time();
  game.Run(5);
  EXPECT_EQ(engine::Time::time(), gameTime);
  game.Cmd("click configPanel/CloseBtn");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // A time scale other than 1 is given back as it was, however often the panel is shown.
  engine::Time::SetTimeScale(0.5f);
  OpenSettings();
  game.Cmd("click ConfigBtn");  // shown again while shown
  game.Cmd("click configPanel/CloseBtn");
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  engine::Time::SetTimeScale(1.0f);

  // The game ends with the settings open: the next launch does not start paused.
  OpenSettings();
  game.Cmd("restart");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SettingsScenario, ThePausingPanelLeavesATimeScaleAloneThatItDidNotStop) {
  game.LaunchAndFinishFirstLaunch();
  auto* pausing = game.app().scene()->Find("configPanel")->GetComponent<PanelSettingController>();
  ASSERT_NE(pausing, nullptr);
  EXPECT_FALSE(pausing->pausing());
  engine::Time::SetTimeScale(0.25f);
  game.app().Quit();  // never shown: nothing to give back
  EXPECT_EQ(engine::Time::timeScale(), 0.25f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(SettingsScenario, RatingStoresTheAnswerOpensTheStorePageAndNeverAsksAgain) {
  game.LaunchAndFinishFirstLaunch();
  game.Run(271);
  ASSERT_EQ(game.Cmd("visible rateUs"), "1");
  game.Cmd("click btnRate");
  EXPECT_EQ(game.Cmd("pref KEY_RATE"), "1");
  EXPECT_EQ(game.Cmd("links"), ServicesConfig{}.storeLinkAndroid);
  EXPECT_EQ(game.Cmd("visible rateUs"), "1") << "closed with later";
  game.Cmd("restart");
  game.Run(300);
  EXPECT_EQ(game.Cmd("visible rateUs"), "0");
  EXPECT_EQ(game.Cmd("links"), "");
}

TEST_F(SettingsScenario, LaterStoresNothingSoTheNextLaunchAsksAgain) {
  game.LaunchAndFinishFirstLaunch();
  game.Run(271);
  game.Cmd("click btnLater");
  game.Run(0.3);
  EXPECT_EQ(game.Cmd("visible rateUs"), "0");
  game.Cmd("restart");
  game.Run(269);
  EXPECT_EQ(game.Cmd("visible rateUs"), "0");
  game.Run(2);
  EXPECT_EQ(game.Cmd("visible rateUs"), "1");
}

TEST_F(SettingsScenario, TheStoreLinkIsASettingAndOnlyWebLinksAreOpened) {
  ServicesConfig config;
  config.storeLinkAndroid = "https://example.org/lifter";
  ServicesConfig::Use(config);
  game.LaunchAndFinishFirstLaunch();
  game.Run(271);
  game.Cmd("click btnRate");
  EXPECT_EQ(game.Cmd("links"), "https://example.org/lifter");

  // Not a web link (it could only come from code, the settings file refuses it): refused, the
  // answer still kept.
  config.storeLinkAndroid = "javascript:alert(1)";
  ServicesConfig::Use(config);
  game.Cmd("setpref KEY_RATE int 0");
  game.Cmd("click btnRate");
  EXPECT_EQ(game.Cmd("links"), "");
  EXPECT_EQ(game.Cmd("pref KEY_RATE"), "1");
  EXPECT_TRUE(engine::Log::Contains("not an http(s) link, refused"));

  // No opener on this platform: one line, nothing else.
  engine::Links::Use(nullptr);
  config.storeLinkAndroid = "https://example.org/lifter";
  ServicesConfig::Use(config);
  game.Cmd("click btnRate");
  EXPECT_TRUE(engine::Log::Contains("this platform opens no links"));
}

TEST(ServicesSettings, StoreLinksAndRemindersKeepTheirDefaultsWhenTheFileIsWrong) {
  std::vector<std::string> warnings;
  ServicesConfig c = ServicesConfig::Parse(
      R"json({"storeLinkAndroid": "javascript:alert(1)", "storeLinkIos": "https://apps.example/lifter", "reminders": "no"})json",
      &warnings);
  EXPECT_EQ(c.storeLinkAndroid, ServicesConfig{}.storeLinkAndroid);
  EXPECT_EQ(c.storeLinkIos, "https://apps.example/lifter");
  EXPECT_TRUE(c.reminders);
  ASSERT_EQ(warnings.size(), 2u);
  const std::string all = warnings[0] + "\n" + warnings[1];
  EXPECT_NE(all.find("\"storeLinkAndroid\" is \"javascript:alert(1)\""), std::string::npos) << all;
  EXPECT_NE(all.find("\"reminders\" is \"no\""), std::string::npos) << all;

  warnings.clear();
  c = ServicesConfig::Parse(R"({"reminders": false})", &warnings);
  EXPECT_FALSE(c.reminders);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
