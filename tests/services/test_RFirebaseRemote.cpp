// Remote configuration: the defaults table, the fetch and its log lines, and reads that never fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConstant.h"
#include "services/ServicesFixture.h"
#include "services/backend/RFirebaseRemote.h"

namespace {

using Outcome = FakeBackendPlatform::Outcome;

// Exercises remote configuration against a fake backend whose outcomes are plain fields. A test
// sets those fields first, starts the backend, steps a few frames so the requests can finish, and
// then looks at the fake's counters, the log lines and the values read through the RFirebaseRemote
// singleton. Fields that steer the start or the fetch must be set before StartBackend or
// Initialize. A read can be answered by an activated server value, by a registered default or by
// the caller's own default, and the tests choose different values for these to tell them apart.
class RemoteTest : public ServicesFixture {
 protected:
  RFirebaseRemote& remote() { return RFirebaseRemote::Instance(); }
  // Lines of the fetch, in order.
  static std::vector<std::string> FetchLines() {
    // Picks lines by the word "Fetch" with a capital, whatever their level, so a new log line
    // containing it would show up in the expected lists below.
    std::vector<std::string> out;
    for (const engine::LogLine& l : engine::Log::Lines())
      if (l.text.find("Fetch") != std::string::npos) out.push_back(l.text);
    return out;
  }
};

TEST_F(RemoteTest, TheBootstrapRegistersTheGameDefaultsInOrderAndFetchesOnce) {
  StartBackend();
  Frames(3);
  ASSERT_EQ(backend->defaultsSet.size(), 1u);
  // The types are spelled out because a default is compared by type as well as by value: a flag, a
  // 64-bit integer or a string.
  const RemoteDefaults expected{
      {"tutorial_active", false},
      {"TUT_ACTIVE_GAMEPLAY_LEVELUP", int64_t{0}},
      {"InterstitialConfig", std::string("{\"InterTime1\":45,  \"InterTime2\":35,  \"InterTime3\":35}")},
      {"RewardedAdsConfig", std::string("{\"DelayRebirth\":0 }")},
      {"unlock_content_type", int64_t{1}},
      {"GameRemoteConfigData", std::string()},
  };
  EXPECT_EQ(backend->defaultsSet[0], expected);
  EXPECT_EQ(backend->fetches, 1);
  // A zero expiry accepts no cached answer, so the fetch has to ask the server.
  EXPECT_EQ(backend->lastCacheExpiry, 0.0);
  EXPECT_TRUE(engine::Log::Contains("installation token received"));
  // The log may tell that a token arrived, but not what it is.
  EXPECT_FALSE(engine::Log::Contains("secret-installation-token"));
}

// The outcome is how the fetch task ends, and the info is what the backend then reports about it.
// They are separate because they can disagree, as in the StillPending row. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits or underscores.
struct FetchCase {
  const char* name;
  Outcome outcome;
  RemoteFetchInfo info;
  std::vector<std::string> lines;
  int activations;
  const char* interstitialConfig;  // read afterwards
};

class RemoteFetchTest : public RemoteTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(RemoteFetchTest, TheFetchOutcomeIsLoggedAndOnlyASuccessIsActivated) {
  const FetchCase& c = GetParam();
  backend->fetchOutcome = c.outcome;
  backend->fetchInfo = c.info;
  // 60 differs from the registered 45 and from "caller default", so the final read shows which
  // source answered.
  backend->server["InterstitialConfig"] = "{\"InterTime1\":60}";
  StartBackend();
  Frames(3);
  EXPECT_EQ(FetchLines(), c.lines);
  EXPECT_EQ(backend->activations, c.activations);
  EXPECT_EQ(remote().GetStringValue(GameConstant::Ads::INTER_ADS_CONFIG, "caller default"),
            c.interstitialConfig);
}

// Activation needs both a task that succeeded and the status Success. StillPending has only the
// first, so it logs the completion and the pending line but keeps the registered default. A
// cancelled task logs its one line and gives no reason, even when the info says Throttled.
INSTANTIATE_TEST_SUITE_P(
    Fetches, RemoteFetchTest,
    ::testing::Values(
        FetchCase{"Success",
                  Outcome::Succeed,
                  {RemoteFetchStatus::Success, RemoteFetchFailure::None},
                  {"Fetch completed successfully!"},
                  1,
                  "{\"InterTime1\":60}"},
        FetchCase{"NoNetwork",
                  Outcome::Fault,
                  {RemoteFetchStatus::Failure, RemoteFetchFailure::Error},
                  {"Fetch encountered an error.", "Fetch failed for unknown reason"},
                  0,
                  GameConstant::Ads::INTER_ADS_DEFAULT},
        FetchCase{"Throttled",
                  Outcome::Cancel,
                  {RemoteFetchStatus::Failure, RemoteFetchFailure::Throttled},
                  {"Fetch canceled."},
                  0,
                  GameConstant::Ads::INTER_ADS_DEFAULT},
        FetchCase{"StillPending",
                  Outcome::Succeed,
                  {RemoteFetchStatus::Pending, RemoteFetchFailure::None},
                  {"Fetch completed successfully!", "Latest Fetch call still pending."},
                  0,
                  GameConstant::Ads::INTER_ADS_DEFAULT}),
    [](const ::testing::TestParamInfo<FetchCase>& i) { return std::string(i.param.name); });

TEST_F(RemoteTest, ReadsGiveTheCallersDefaultWhileTheServiceCannotAnswer) {
  // The backend is not started either. The defaults passed below differ from the registered ones
  // (9 against 1, true against false), so a read answered from the table would be noticed.
  backend->remoteAnswers = false;
  EXPECT_EQ(remote().GetStringValue("InterstitialConfig", "d"), "d");
  EXPECT_EQ(remote().GetNumberValue("unlock_content_type", 9), 9);
  EXPECT_TRUE(remote().GetBoolValue("tutorial_active", true));
  EXPECT_TRUE(engine::Log::Lines().empty()) << "a service that is not ready is not worth a line";
}

TEST_F(RemoteTest, TypedReadsConvertTheActiveTextAndKeepTheDefaultForTheWrongType) {
  StartBackend();
  Frames(3);
  // Replaces all active values after the start. GameRemoteConfigData is not among them, so its
  // registered empty string answers. The good texts show what is accepted: a leading space before
  // a number, capitals in "TRUE", and "0" for false.
  backend->active = {{"tutorial_active", "banana"}, {"unlock_content_type", "many"},
                     {"TUT_ACTIVE_GAMEPLAY_LEVELUP", " 12.5"}, {"flag", "TRUE"}, {"off", "0"}};
  engine::Log::Clear();

  // Read with both defaults, to show that the caller's value comes back and not a fixed one. The
  // second read also must not warn again.
  EXPECT_TRUE(remote().GetBoolValue("tutorial_active", true));
  EXPECT_FALSE(remote().GetBoolValue("tutorial_active", false));
  EXPECT_EQ(remote().GetNumberValue("unlock_content_type", 1), 1);
  EXPECT_EQ(remote().GetNumberValue("TUT_ACTIVE_GAMEPLAY_LEVELUP", 0), 12.5);
  EXPECT_TRUE(remote().GetBoolValue("flag", false));
  EXPECT_FALSE(remote().GetBoolValue("off", true));
  EXPECT_EQ(remote().GetStringValue("GameRemoteConfigData", "d"), "") << "registered as empty";
  EXPECT_EQ(remote().GetNumberValue("GameRemoteConfigData", 3), 3) << "empty is no number";

  int warnings = 0;
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.level == engine::LogLevel::Warning) ++warnings;
  // One for "banana", read twice, and one for "many". The empty text read as a number falls back
  // without a line.
  EXPECT_EQ(warnings, 2) << "one line for each wrong text, however often it is read";
}

TEST_F(RemoteTest, AFailedDependencyCheckRegistersAndFetchesNothing) {
  backend->dependencyOutcome = Outcome::Fault;
  // The second argument asks for the dependency check first; when it fails, nothing after it runs.
  remote().Initialize(RFirebaseManager::GameRemoteDefaults(), true);
  Frames(3);
  EXPECT_TRUE(backend->defaultsSet.empty());
  EXPECT_EQ(backend->fetches, 0);
}

TEST_F(RemoteTest, WithoutTheCheckTheDefaultsAndTheFetchGoOutAtOnce) {
  remote().Initialize(RFirebaseManager::GameRemoteDefaults(), false);
  // No frame is stepped before this, so both requests have to be sent inside Initialize itself.
  EXPECT_EQ(backend->defaultsSet.size(), 1u);
  EXPECT_EQ(backend->fetches, 1);
}

}  // namespace
