// The backend start-up: its order, the gate on the game's analytics events, a device without the
// backend, messaging's permission request, and the game's event table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameSave.h"
#include "services/ServicesFixture.h"
#include "services/backend/AppManager.h"
#include "services/backend/GameTracking.h"
#include "services/backend/RFirebaseAnalytics.h"
#include "services/backend/RFirebaseMessaging.h"
#include "services/backend/RFirebaseRemote.h"

namespace {

using Outcome = FakeBackendPlatform::Outcome;

class BootstrapTest : public ServicesFixture {};

TEST_F(BootstrapTest, ServicesStartInOrderOnceTheCheckSucceedsAndTheGateOpensLast) {
  // With Pending the check is started but never answers by itself; the test completes it through
  // pendingChecks further down.
  backend->dependencyOutcome = Outcome::Pending;
  std::vector<bool> answers;
  // Both begin as true, so the EXPECT_FALSE checks also fail if the callback never runs.
  bool remoteStartedBeforeAnswer = true, gateOpenAtAnswer = true;
  RFirebaseManager::Init([&](bool ok) {
    answers.push_back(ok);
    gateOpenAtAnswer = RFirebaseManager::initialized;
    // At the time of the answer, only the start-up check itself may have happened: a second check
    // or any fetch would mean that the remote values had started too soon.
    remoteStartedBeforeAnswer = backend->dependencyChecks > 1 || backend->fetches > 0;
  });
  GameTracking::LogEvent("too_early");
  Frames(10);
  EXPECT_TRUE(answers.empty()) << "the check is still running; nothing waits for it";
  EXPECT_FALSE(backend->collectionEnabled);

  // Makes sure there is a check to complete before it is indexed, and that Init started no more
  // than one.
  ASSERT_EQ(backend->pendingChecks.size(), 1u);
  backend->pendingChecks[0].SetResult(DependencyStatus::Available);
  Frames(1);
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The callback still sees the gate closed, while after the same frame it is open. Code in the
  // callback therefore cannot log game events yet.
  EXPECT_FALSE(gateOpenAtAnswer);
  EXPECT_FALSE(remoteStartedBeforeAnswer);
  EXPECT_TRUE(backend->collectionEnabled);
  EXPECT_TRUE(RFirebaseManager::messaging().Initialized());
  EXPECT_TRUE(RFirebaseManager::initialized);
  EXPECT_EQ(backend->EventNames(), std::vector<std::string>{"login"})
      << "the event logged before the start is lost";
  EXPECT_EQ(engine::Prefs::GetString("FailedEvents"), "[]") << "the replay ran";

  GameTracking::LogEvent("show_interstitial_ads_AfkIntern");
  EXPECT_EQ(backend->EventNames().back(), "show_interstitial_ads_AfkIntern");

  // A second start after success does nothing.
  RFirebaseManager::Init([&](bool ok) { answers.push_back(ok); });
  Frames(5);
  // The second callback is not called at all, not even with true, so a caller that comes after a
  // successful start must look at `initialized` instead.
  EXPECT_EQ(answers.size(), 1u);
}

// `outcome` is how the check's task ends and `status` is what it returns when it succeeds. The
// faulted and cancelled cases carry Available, which shows that the status does not count unless
// the task succeeded.
struct Unavailable {
  const char* name;
  Outcome outcome;
  DependencyStatus status;
};

class BootstrapUnavailableTest : public BootstrapTest,
                                 public ::testing::WithParamInterface<Unavailable> {};

TEST_P(BootstrapUnavailableTest, AMissingBackendAnswersFalseAndStartsNothing) {
  backend->dependencyOutcome = GetParam().outcome;
  backend->dependencyStatus = GetParam().status;
  std::vector<bool> answers;
  RFirebaseManager::Init([&](bool ok) { answers.push_back(ok); });
  Frames(5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(RFirebaseManager::initialized);
  EXPECT_FALSE(backend->collectionEnabled);
  // An empty list rules out even the login event, and the two checks that follow show that the
  // remote values were given no defaults and no fetch.
  EXPECT_TRUE(backend->events.empty());
  EXPECT_TRUE(backend->defaultsSet.empty());
  EXPECT_EQ(backend->fetches, 0);
  EXPECT_TRUE(engine::Log::Contains("Could not resolve all backend dependencies"));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, BootstrapUnavailableTest,
    ::testing::Values(Unavailable{"Missing", Outcome::Succeed, DependencyStatus::UnavailableMissing},
                      Unavailable{"UpdateRequired", Outcome::Succeed,
                                  DependencyStatus::UnavailableUpdateRequired},
                      Unavailable{"CheckFaulted", Outcome::Fault, DependencyStatus::Available},
                      Unavailable{"CheckCancelled", Outcome::Cancel, DependencyStatus::Available}),
    [](const ::testing::TestParamInfo<Unavailable>& i) { return std::string(i.param.name); });

TEST_F(BootstrapTest, WithoutAnInstalledBackendTheGameRunsWithoutIt) {
  // Removes the platform itself, a step beyond a check that fails. Init still has to answer, with
  // false.
  BackendPlatform::Use(nullptr);
  std::vector<bool> answers;
  RFirebaseManager::Init([&](bool ok) { answers.push_back(ok); });
  Frames(3);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // There is nothing to compare afterwards; the point is that the call returns without a backend
  // to send to.
  GameTracking::Log_PlayWin();
  EXPECT_EQ(RFirebaseManager::remote().GetStringValue("InterstitialConfig", "fallback"), "fallback");
}

TEST_F(BootstrapTest, AppManagerStartsTheBackendAndReportsTheAdCountsAtQuit) {
  scene->CreateObject("AppManager")->AddComponent<AppManager>();
  Frames(3);
  ASSERT_TRUE(RFirebaseManager::initialized);
  ASSERT_NE(RFirebaseManager::Instance(), nullptr) << "the buffer's writer is in the scene";
  // Called with an argument, these store the session's counts, which the quit report reads back.
  GameSave::SessionInternCount(3);
  GameSave::SessionRewardCount(2);
  backend->events.clear();
  // The report is a hook that the start-up has to fill in, so it is checked before it is called.
  // Calling it directly stands in for quitting the game.
  ASSERT_TRUE(GameplayManager::QuitReport);
  GameplayManager::QuitReport();
  // Both events share one prefix, so only their order tells them apart: the interstitial count 3
  // comes first, then the rewarded count 2.
  EXPECT_EQ(backend->EventNames(), (std::vector<std::string>{"event_exit_3", "event_exit_2"}));
}

// `carried` feeds both expected events: it is the "pvp" parameter of `event` and the padded suffix
// of `numbered`.
struct Mission {
  const char* name;
  void (*log)();
  int carried;
  const char* event;
  const char* numbered;
};

class GameTrackingMissionTest : public BootstrapTest,
                                public ::testing::WithParamInterface<Mission> {};

TEST_P(GameTrackingMissionTest, DuelEventsCarryTheDumbbellAndItsPaddedNumber) {
  StartBackend();
  // Given an argument, this sets the carried item. It has to be set before the log function runs,
  // since that takes the number from the save and not from a parameter.
  GameSave::GetItemCarry(GetParam().carried);
  backend->events.clear();
  GetParam().log();
  ASSERT_EQ(backend->events.size(), 2u);
  EXPECT_EQ(backend->events[0].name, GetParam().event);
  EXPECT_EQ(backend->events[0].params,
            (std::vector<AnalyticsParameter>{{"pvp", int64_t{GetParam().carried}}}));
  EXPECT_EQ(backend->events[1].name, GetParam().numbered);
  EXPECT_TRUE(backend->events[1].params.empty());
}

// The suffix is padded to at least three digits and never cut: 5 becomes 005, 123 stays as it is
// and 1234 keeps its four digits.
INSTANTIATE_TEST_SUITE_P(
    Events, GameTrackingMissionTest,
    ::testing::Values(
        Mission{"PvpFive", &GameTracking::Log_Play_PVP, 5, "mission_pvp_count",
                "mission_pvp_count_005"},
        Mission{"WinSeven", &GameTracking::Log_PlayWin, 7, "mission_win_count",
                "mission_win_count_007"},
        Mission{"LoseThreeDigits", &GameTracking::Log_PlayLose, 123, "mission_lose_count",
                "mission_lose_count_123"},
        Mission{"PvpFourDigits", &GameTracking::Log_Play_PVP, 1234, "mission_pvp_count",
                "mission_pvp_count_1234"}),
    [](const ::testing::TestParamInfo<Mission>& i) { return std::string(i.param.name); });

TEST_F(BootstrapTest, AnErrorOfTheAnalyticsServiceIsLoggedAndTheGameGoesOn) {
  StartBackend();
  backend->logEventError = "quota exceeded";
  GameTracking::LogEvent("show_rewarded_ads_Sell5x");
  EXPECT_EQ(LogCount("quota exceeded"), 1);
  // With the error gone the same event goes through, so one refused event does not close the gate
  // for later ones.
  backend->logEventError.reset();
  GameTracking::LogEvent("show_rewarded_ads_Sell5x");
  EXPECT_EQ(backend->EventNames().back(), "show_rewarded_ads_Sell5x");
}

// `lines` is the full set of permission lines expected in the log, in order, so an extra line
// fails as well as a missing one.
struct Permission {
  const char* name;
  Outcome outcome;
  std::vector<TaskError> errors;
  std::vector<std::string> lines;
};

class MessagingPermissionTest : public BootstrapTest,
                                public ::testing::WithParamInterface<Permission> {};

TEST_P(MessagingPermissionTest, ThePermissionAnswerIsLogged) {
  // Set before the start because the request is made while the backend starts; a later change
  // would not affect the answer.
  backend->permissionOutcome = GetParam().outcome;
  backend->permissionErrors = GetParam().errors;
  StartBackend();
  std::vector<std::string> lines;
  // Picks out the lines that belong to the permission answer and leaves other start-up lines
  // aside. Finding a prefix at position 0 is a starts-with test, whereas the error without a code
  // has no prefix and is matched whole.
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.text.rfind("RequestPermissionAsync", 0) == 0 || l.text.rfind("Error.", 0) == 0 ||
        l.text == "io failure")
      lines.push_back(l.text);
  EXPECT_EQ(lines, GetParam().lines);
}

// A fault gives one heading and then a line for each error. The error with code 3 prints as
// "Error.3: permission denied"; the one without a code prints its text alone.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessagingPermissionTest,
    ::testing::Values(
        Permission{"Granted", Outcome::Succeed, {}, {"RequestPermissionAsync completed"}},
        Permission{"Cancelled", Outcome::Cancel, {}, {"RequestPermissionAsync canceled."}},
        Permission{"Faulted",
                   Outcome::Fault,
                   {{"permission denied", 3}, {"io failure", std::nullopt}},
                   {"RequestPermissionAsync encounted an error.", "Error.3: permission denied",
                    "io failure"}}),
    [](const ::testing::TestParamInfo<Permission>& i) { return std::string(i.param.name); });

TEST_F(BootstrapTest, PushMessagesAndTokensReachTheHandlersThatWereSet) {
  std::vector<std::string> got;
  // Set before the start, and the only handler given, so the message sent below meets an empty
  // one.
  RFirebaseManager::messaging().onRecivedToken = [&](const std::string& t) { got.push_back(t); };
  StartBackend();
  // The start hooks messaging up to the platform; both functions must be filled before the test
  // calls them.
  ASSERT_TRUE(backend->onToken && backend->onMessage);
  backend->onToken("tok");
  backend->onMessage(PushMessage{});  // no message handler: nothing happens
  EXPECT_EQ(got, std::vector<std::string>{"tok"});
}

}  // namespace
