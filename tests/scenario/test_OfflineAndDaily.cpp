// A returning player's offers through the real scene and content: power for the minutes away,
// capped by the offline level (the content's caps: level 0 is 30 minutes, 6 is 60, 13 is 120,
// 47 is 4650), the comeback gift, the day's two gift windows, bad stored times, the claims, and
// a hidden web tab shown again (also in the middle of a duel).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/PackedDateTime.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "services/ads/AdsTimerManager.h"
#include "support/GameHarness.h"

namespace {

const std::string kDaily = "You get 5000 dolar daily!!";
const std::string kComeback = "Amazing!! You get 50000 dolar for coming back!!";

std::string OfflineText(uint64_t reward) {
  return "You Earn " + GameConstant::ConvertIntToString(reward) + " strenth during offline";
}

// A returning player whose last stamped write was at `last` (local time), launched at `now`.
void LaunchReturning(GameHarness& game, const std::string& last, const std::string& now, int offlineLevel = 0,
                     int daily = 0) {
  for (const std::string& p : {std::string("KEY_ITEM int 1"), "KEY_OFFLINE_UPGRADE int " + std::to_string(offlineLevel),
                               "Daily int " + std::to_string(daily)})
    game.Cmd("setpref " + p);
  game.Cmd("clock set " + last);
  GameSave::OfflineTime(PackedDateTime::ToText(PackedDateTime::PackLocalNow()));
  game.Cmd("clock set " + now);
  game.Launch();
}

struct ReturnCase {
  const char* label;
  const char* last;
  const char* now;
  int offlineLevel;
  int dailyBefore;
  uint64_t reward;        // 0: no offline popup
  std::string giftText;   // "": no gift panel
  int dailyAfter;
  int32_t utcOffset = 0;  // seconds
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.label; }

class Return : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(Return, OffersTheCappedMinutesAndTheGiftTheClockCallsFor) {
  const ReturnCase& c = GetParam();
  GameHarness game;
  engine::Clock::SetOffset(c.utcOffset);
  LaunchReturning(game, c.last, c.now, c.offlineLevel, c.dailyBefore);
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), c.reward ? "1" : "0");
  if (c.reward) {
    EXPECT_EQ(game.Cmd("text OfflineBonus"), OfflineText(c.reward));
  }
  EXPECT_EQ(game.home().offReward, c.reward);
  EXPECT_EQ(game.Cmd("visible DailyPanel"), c.giftText.empty() ? "0" : "1");
  if (!c.giftText.empty()) {
    EXPECT_EQ(game.Cmd("text DailyText"), c.giftText);
  }
  EXPECT_EQ(GameSave::DailyGift(), c.dailyAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Returns, Return,
    ::testing::Values(
        // Nothing at all under a minute, not even the new day's marker reset.
        ReturnCase{"Away30SecondsOverMidnight", "2026-06-01T23:59:45", "2026-06-02T00:00:15", 0, 2, 0, "", 2},
        ReturnCase{"Away90MinutesCap30", "2026-06-01T10:00:00", "2026-06-01T11:30:00", 0, 0, 300, "", 0},
        ReturnCase{"Away10AndAHalfMinutesCap60", "2026-06-01T10:00:00", "2026-06-01T10:10:30", 6, 0, 105, "", 0},
        ReturnCase{"NewDayAt14", "2026-05-31T20:00:00", "2026-06-01T14:00:00", 0, 0, 300, kDaily, 1},
        ReturnCase{"NewDayAt14AfterTheAfternoonGift", "2026-05-31T20:00:00", "2026-06-01T14:00:00", 0, 1, 300, "", 1},
        ReturnCase{"NewDayAt22AfterTheAfternoonGift", "2026-05-31T14:30:00", "2026-06-01T22:00:00", 0, 1, 300, kDaily, 2},
        ReturnCase{"NewDayAt22BothGiven", "2026-05-31T22:30:00", "2026-06-01T22:00:00", 0, 2, 300, "", 2},
        ReturnCase{"NewDayAt09ResetsTheMarker", "2026-05-31T22:00:00", "2026-06-01T09:00:00", 0, 2, 300, "", 0},
        ReturnCase{"NewDayAtNoon", "2026-05-31T22:00:00", "2026-06-01T12:30:00", 0, 0, 300, "", 0},
        ReturnCase{"NewDayAt18", "2026-05-31T22:00:00", "2026-06-01T18:00:00", 0, 0, 300, "", 0},
        ReturnCase{"SameDayAt14", "2026-06-01T13:00:00", "2026-06-01T14:00:00", 0, 0, 300, "", 0},
        ReturnCase{"LeapDayToMarch", "2024-02-29T20:00:00", "2024-03-01T14:00:00", 0, 0, 300, kDaily, 1},
        ReturnCase{"NewYearsDay", "2025-12-31T20:00:00", "2026-01-01T22:00:00", 0, 1, 300, kDaily, 2},
        // Only the day of the year counts, not the year.
        ReturnCase{"SameDayOfTheYearAYearLater", "2025-06-01T10:00:00", "2026-06-01T14:00:00", 13, 0, 1200, "", 0},
        // 31 December and 30 December of a leap year are both day 365.
        ReturnCase{"Day365OfALeapYear", "2023-12-31T10:00:00", "2024-12-30T14:00:00", 13, 0, 1200, "", 0},
        // Five days away: over 4320 capped minutes the comeback gift replaces the day's gift.
        ReturnCase{"FiveDaysCapAbove4320", "2026-05-27T14:00:00", "2026-06-01T14:00:00", 47, 0, 46500, kComeback, 0},
        ReturnCase{"FiveDaysCap120", "2026-05-27T14:00:00", "2026-06-01T14:00:00", 13, 0, 1200, kDaily, 1},
        // The windows are in local time: 08:00 at UTC+9 is 23:00 UTC.
        ReturnCase{"LocalHourNotUtc", "2026-06-01T07:00:00", "2026-06-02T08:00:00", 0, 2, 300, "", 0, 9 * 3600},
        // A clock set back, or a stamp from the future: nothing, and the marker stays.
        ReturnCase{"ClockSetBack", "2026-06-02T12:00:00", "2026-06-01T09:00:00", 0, 2, 0, "", 2},
        ReturnCase{"StampInTheFuture", "2030-01-01T22:00:00", "2026-06-02T14:00:00", 0, 0, 0, "", 0}),
    [](const ::testing::TestParamInfo<ReturnCase>& i) { return std::string(i.param.label); });

struct BadStamp {
  const char* label;
  const char* stored;  // OFFTIME as found in the store
};

void PrintTo(const BadStamp& c, std::ostream* os) { *os << c.label; }

class BadOfftime : public ::testing::TestWithParam<BadStamp> {};

TEST_P(BadOfftime, NoRewardNoGiftAndTheMarkerStays) {
  GameHarness game;
  for (const char* p : {"KEY_ITEM int 1", "Daily int 2"}) game.Cmd(std::string("setpref ") + p);
  // At 09:00 of a later day a readable stamp would reset the day's marker.
  game.Cmd("clock set 2026-06-02T09:00:00");
  game.Cmd(std::string("setpref OFFTIME string ") + GetParam().stored);
  game.Launch();
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "0");
  EXPECT_EQ(game.Cmd("visible DailyPanel"), "0");
  EXPECT_EQ(GameSave::DailyGift(), 2);
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL") << "the game goes on";
}

INSTANTIATE_TEST_SUITE_P(Stamps, BadOfftime,
                         ::testing::Values(BadStamp{"NotANumber", "yesterday"}, BadStamp{"TrailingGarbage", "-8584000000000000000x"},
                                           BadStamp{"PastTheIntRange", "99999999999999999999"},
                                           // Decodes to ticks before year 1 / after year 9999.
                                           BadStamp{"BeforeYearOne", "-1"},
                                           BadStamp{"AfterYear9999", "4611686018427387903"}),
                         [](const ::testing::TestParamInfo<BadStamp>& i) { return std::string(i.param.label); });

TEST(BadOfftimeLog, AnUnreadableStampIsNamedInTheLog) {
  GameHarness game;
  game.Cmd("setpref KEY_ITEM int 1");
  game.Cmd("setpref OFFTIME string yesterday");
  game.Launch();
  bool named = false;
  for (const engine::LogLine& l : engine::Log::Lines())
    named |= l.level == engine::LogLevel::Warning && l.text.find("'yesterday'") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(FirstLaunch, GetsNeitherOfflinePowerNorAGift) {
  GameHarness game;
  game.Cmd("clock set 2026-05-27T14:00:00");
  GameSave::OfflineTime(PackedDateTime::ToText(PackedDateTime::PackLocalNow()));
  game.Cmd("clock set 2026-06-01T14:00:00");
  game.Launch();
  game.gm().CheckOfflineTime();  // a hidden tab shown again during the setup
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "0");
  EXPECT_EQ(game.Cmd("visible DailyPanel"), "0");
}

// ---- Claims ---------------------------------------------------------------------------------

class OfflineClaim : public ::testing::Test {
 protected:
  // 90 minutes away under the 30-minute cap, on a new day at 14:00: 300 power and the 5000 gift.
  void SetUp() override {
    LaunchReturning(game, "2026-05-31T20:00:00", "2026-06-01T14:00:00");
    ASSERT_EQ(game.home().offReward, 300u);
    game.Cmd("sounds");
  }
  // Power changes by the claims only: idle lifts go on behind the popup, so every claim is
  // measured within one frame.
  template <class F>
  uint64_t PowerAdded(F claim) {
    const uint64_t before = GameSave::PlayerPow();
    claim();
    return GameSave::PlayerPow() - before;
  }
  GameHarness game;
};

TEST_F(OfflineClaim, NoThanksShowsAfterTwoSecondsAndPaysTheSingleReward) {
  EXPECT_EQ(game.Cmd("visible noThankOffline"), "0");
  game.Run(1.9);
  EXPECT_EQ(game.Cmd("visible noThankOffline"), "0");
  game.Run(0.15);
  ASSERT_EQ(game.Cmd("visible noThankOffline"), "1");
  EXPECT_EQ(PowerAdded([&] { game.Cmd("click noThankOffline"); }), 300u);
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "0");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_Sell");
  EXPECT_EQ(GameSave::SessionRewardCount(), 0);
}

TEST_F(OfflineClaim, TheAdDoublesTheRewardAndIsCounted) {
  game.Cmd("click DoubleOffline");
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "1") << "the popup waits for the ad";
  EXPECT_EQ(PowerAdded([&] { game.Cmd("ad reward"); }), 600u);
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "0");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_win");
  EXPECT_EQ(GameSave::SessionRewardCount(), 1);
}

TEST_F(OfflineClaim, AClosedAdChangesNothingAndTheSingleClaimStillPays) {
  game.Cmd("click DoubleOffline");
  EXPECT_EQ(PowerAdded([&] { game.Cmd("ad skip"); }), 0u);
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "1");
  game.Run(2.1);
  EXPECT_EQ(PowerAdded([&] { game.Cmd("click noThankOffline"); }), 300u);
}

// A hidden button takes no clicks, so these come straight to the handlers, as two input paths
// (or a press and an ad result) in one frame would.
TEST_F(OfflineClaim, TwoClaimsInOneFramePayOnce) {
  EXPECT_EQ(PowerAdded([&] {
              game.home().OnNothanksReward();
              game.home().OnNothanksReward();
              game.home().OnDoubleOfftime(true);
            }),
            300u);
  EXPECT_EQ(GameSave::SessionRewardCount(), 0);
  const uint64_t money = GameSave::PlayerMoney();
  game.home().OnDailyClaim();
  game.home().OnDailyClaim();
  EXPECT_EQ(GameSave::PlayerMoney() - money, 5000u);
}

TEST_F(OfflineClaim, TheGiftPanelClosesWithItsClaim) {
  const uint64_t money = GameSave::PlayerMoney();
  game.Cmd("click DailyClaim");
  EXPECT_EQ(GameSave::PlayerMoney() - money, 5000u);
  EXPECT_EQ(game.Cmd("visible DailyPanel"), "0");
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "1") << "the offline offer waits for its own claim";
}

TEST_F(OfflineClaim, AnAdRewardAfterTheSingleClaimPaysNothing) {
  game.Cmd("click DoubleOffline");
  game.Run(2.1);
  EXPECT_EQ(PowerAdded([&] {
              game.Cmd("click noThankOffline");
              game.Cmd("ad reward");
            }),
            300u);
  EXPECT_EQ(GameSave::SessionRewardCount(), 0);
}

TEST(OfflineClaimLate, AnAdRewardForAnEarlierShowingDoesNotPayTheNextOne) {
  GameHarness game;
  LaunchReturning(game, "2026-06-01T10:00:00", "2026-06-01T11:30:00");
  game.Cmd("click DoubleOffline");  // the ad is still on screen...
  game.Run(2.1);
  game.Cmd("click noThankOffline");  // ...when the single claim is taken
  game.Run(1);
  game.Cmd("pause");
  game.Cmd("clock +5400");
  game.Cmd("resume");
  game.gm().CheckOfflineTime();  // a new showing
  ASSERT_EQ(game.Cmd("visible OfflinePopup"), "1");
  const uint64_t before = GameSave::PlayerPow();
  game.Cmd("ad reward");
  EXPECT_EQ(GameSave::PlayerPow(), before);
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "1") << "the new offer waits for its own claim";
  game.Run(2.1);
  const uint64_t single = GameSave::PlayerPow();
  game.Cmd("click noThankOffline");
  EXPECT_EQ(GameSave::PlayerPow() - single, 300u);
}

TEST(OfflineClaimSaturates, ANearlyFullStoreStopsAtTheTop) {
  GameHarness game;
  game.Cmd("setpref KEY_POWER string 18446744073709551515");  // 2^64 - 101
  LaunchReturning(game, "2026-06-01T10:00:00", "2026-06-01T11:30:00");
  game.Cmd("click DoubleOffline");
  game.Cmd("ad reward");
  EXPECT_EQ(GameSave::PlayerPow(), UINT64_MAX);
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "0");
}

TEST(ComebackClaim, PaysFiftyThousandOnce) {
  GameHarness game;
  LaunchReturning(game, "2026-05-27T14:00:00", "2026-06-01T14:00:00", 47);
  const uint64_t money = GameSave::PlayerMoney();
  game.Cmd("click DailyClaim");
  EXPECT_EQ(GameSave::PlayerMoney() - money, 50000u);
  EXPECT_EQ(game.Cmd("visible DailyPanel"), "0");
  game.home().OnDailyClaim();
  EXPECT_EQ(GameSave::PlayerMoney() - money, 50000u);
}

// ---- A hidden web tab shown again -----------------------------------------------------------

TEST(TabReturn, TheTimeAwayIsPaidByTheSameRuleAndAnOpenOfferGrows) {
  GameHarness game;
  LaunchReturning(game, "2026-06-01T09:59:50", "2026-06-01T10:00:00");
  ASSERT_EQ(game.Cmd("visible OfflinePopup"), "0");
  game.Run(5);  // playing: idle lifts stamp the time

  // Hidden for 90 minutes; the page shows it again (pause, resume, then the same check).
  game.Cmd("pause");
  game.Cmd("clock +5400");
  game.Cmd("resume");
  game.gm().CheckOfflineTime();
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "1");
  EXPECT_EQ(game.Cmd("text OfflineBonus"), OfflineText(300));

  // Hidden again before claiming, with nothing stamped in between: only the new 90 minutes
  // count, added to the open offer.
  game.Cmd("clock +5400");
  game.gm().CheckOfflineTime();
  EXPECT_EQ(game.Cmd("text OfflineBonus"), OfflineText(600));
  // Back at once: under a minute, nothing more.
  game.Cmd("clock +20");
  game.gm().CheckOfflineTime();
  EXPECT_EQ(game.Cmd("text OfflineBonus"), OfflineText(600));

  game.Run(2.1);
  const uint64_t before = GameSave::PlayerPow();
  game.Cmd("click noThankOffline");
  EXPECT_EQ(GameSave::PlayerPow() - before, 600u);
}

// Shown again during a duel: the time away is offered at once, but its popup waits until the
// duel's search, tap to start and countdown are over, so it never takes the duel's taps.
struct DuelPhase {
  const char* label;
  int stepsIn;  // 1: the search screen, 2: waiting for the tap to start, 3: the countdown
};

class TabReturnInADuel : public ::testing::TestWithParam<DuelPhase> {};

TEST_P(TabReturnInADuel, TheOfferWaitsForTheDuelAndThenPaysInFull) {
  const DuelPhase& phase = GetParam();
  GameHarness game;
  game.Cmd("setpref KEY_MAX_ITEM int 5");  // far enough for the duel button
  LaunchReturning(game, "2026-06-01T09:59:50", "2026-06-01T10:00:00");
  // Unasked boost offers would open over the play area.
  game.app().scene()->FindObjectOfType<AdsTimerManager>(true)->SetEnabled(false);
  game.Run(1);
  auto step = [&game](int n) {
    if (n == 1) {
      game.Cmd("click PVPBtn");
      game.Run(1.6);
    } else if (n == 2) {
      game.Cmd("click FightBtn");
      game.Frames(2);
    } else {
      game.Cmd("tap");
      game.Frames(1);
    }
  };
  for (int n = 1; n <= phase.stepsIn; ++n) step(n);

  game.Cmd("pause");
  game.Cmd("clock +5400");
  game.Cmd("resume");
  game.gm().CheckOfflineTime();
  game.Frames(1);
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "0") << "over the duel";
  EXPECT_EQ(game.home().offReward, 300u) << "offered at the return";

  for (int n = phase.stepsIn + 1; n <= 3; ++n) {
    step(n);
    EXPECT_EQ(game.Cmd("visible OfflinePopup"), "0");
  }
  ASSERT_EQ(game.Cmd("state mode"), "PVP") << "the duel went on";
  game.Run(31);  // the countdown ends: the result comes, and the offer with it
  EXPECT_EQ(game.Cmd("visible OfflinePopup"), "1");
  EXPECT_EQ(game.Cmd("text OfflineBonus"), OfflineText(300));
  game.Run(2.1);
  const uint64_t before = GameSave::PlayerPow();
  game.Cmd("click noThankOffline");
  EXPECT_EQ(GameSave::PlayerPow() - before, 300u);
}

INSTANTIATE_TEST_SUITE_P(Phases, TabReturnInADuel,
                         ::testing::Values(DuelPhase{"Search", 1}, DuelPhase{"TapToStart", 2},
                                           DuelPhase{"Countdown", 3}),
                         [](const ::testing::TestParamInfo<DuelPhase>& info) { return std::string(info.param.label); });

}  // namespace
