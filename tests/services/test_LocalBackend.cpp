// The local backend: the remote configuration fetched from a server on 127.0.0.1 (good text,
// bad text, 404, no answer in time, file://, no address) and activated against the registered
// defaults; its values kept for the next launch; the installation id; and the game's own
// bootstrap and remote reads on top of it, with their log lines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "components/events/Task.h"
#include "core/GameConstant.h"
#include "engine/Log.h"
#include "platform/backend/LocalBackend.h"
#include "services/LocalHttpServer.h"
#include "services/ServiceLaunch.h"
#include "services/backend/RFirebaseManager.h"
#include "services/backend/RFirebaseRemote.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Waits, bounded, for a request of the backend's threads to end.
bool Ends(const TaskBase& t, double seconds = 10.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!t.IsCompleted() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return t.IsCompleted();
}

const char* kGood = R"({"InterstitialConfig":"{\"InterTime1\":10}","tutorial_active":true,"unlock_content_type":3})";
const char* kWrongTypes =
    R"({"tutorial_active":"yes","unlock_content_type":2.5,"GameRemoteConfigData":5,"InterstitialConfig":{"InterTime1":1},"extra":[1]})";

class LocalBackendTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir = fs::temp_directory_path() / ("lifter_backend_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    ServiceLaunch::Reset();
    BackendPlatform::Use(nullptr);
    fs::remove_all(dir);
    EngineFixture::TearDown();
  }

  std::shared_ptr<LocalBackend> Make(const std::string& url, double timeout = 4.0, bool keepOnDisk = true) {
    LocalBackend::Options o;
    o.dataDir = keepOnDisk ? dir.string() : "";
    o.remoteConfigUrl = url;
    o.remoteConfigTimeoutSeconds = timeout;
    auto b = LocalBackend::Create(o);
    Task<DependencyStatus> check = b->CheckAndFixDependenciesAsync();
    EXPECT_TRUE(Ends(check));
    EXPECT_EQ(check.Result(), DependencyStatus::Available);
    b->SetRemoteDefaultsAsync(RFirebaseManager::GameRemoteDefaults());
    return b;
  }

  int Warnings() {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Lines()) n += l.level == engine::LogLevel::Warning;
    return n;
  }

  fs::path dir;
};

TEST_F(LocalBackendTest, AFetchSucceedsOnlyWithAnObjectFromTheServer) {
  LocalHttpServer server([&](const LocalHttpServer::Request& r) -> LocalHttpServer::Response {
    if (r.path == "/good") return {200, kGood};
    if (r.path == "/bad") return {200, "<html>not a config</html>"};
    if (r.path == "/list") return {200, "[1,2,3]"};
    if (r.path == "/slow") {
      server.Stalled(5.0);
      return {200, kGood};
    }
    return {404, "not found"};
  });
  ASSERT_TRUE(server.ok());
  std::ofstream(dir / "remote.json") << kGood;

  struct Case {
    std::string url;
    bool fetched;
  };
  const Case cases[] = {
      {server.Url("/good"), true},
      {"file://" + (dir / "remote.json").string(), true},
      {server.Url("/bad"), false},
      {server.Url("/list"), false},
      {server.Url("/missing"), false},
      {server.Url("/slow"), false},  // no answer within the timeout
      {"file://" + (dir / "absent.json").string(), false},
      {"", false},  // no address at all
  };
  for (const Case& c : cases) {
    auto b = Make(c.url, /*timeout=*/0.4);
    Task<> fetch = b->FetchRemoteAsync(0.0);
    ASSERT_TRUE(Ends(fetch)) << c.url;
    EXPECT_EQ(fetch.IsCompletedSuccessfully(), c.fetched) << c.url << ": " << fetch.Exception();
    const RemoteFetchInfo info = b->LastFetchInfo();
    EXPECT_EQ(info.status, c.fetched ? RemoteFetchStatus::Success : RemoteFetchStatus::Failure) << c.url;
    EXPECT_EQ(info.failure, c.fetched ? RemoteFetchFailure::None : RemoteFetchFailure::Error) << c.url;
    Task<bool> activated = b->ActivateRemoteAsync();
    EXPECT_EQ(activated.Result(), c.fetched) << c.url;
    EXPECT_EQ(*b->GetRemoteValue("tutorial_active"), c.fetched ? "true" : "false") << c.url;
    EXPECT_EQ(*b->GetRemoteValue("unlock_content_type"), c.fetched ? "3" : "1") << c.url;
    EXPECT_EQ(*b->GetRemoteValue(GameConstant::Ads::INTER_ADS_CONFIG),
              c.fetched ? "{\"InterTime1\":10}" : GameConstant::Ads::INTER_ADS_DEFAULT)
        << c.url;
    b.reset();  // what it stores is written by now
    fs::remove(dir / LocalBackend::kActiveConfigFile);  // each case starts from the defaults
  }
}

TEST_F(LocalBackendTest, AValueOfTheWrongTypeKeepsItsValueWithOneWarning) {
  LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Response{200, kWrongTypes}; });
  auto b = Make(server.Url("/config"));
  Task<> fetch = b->FetchRemoteAsync(0.0);
  ASSERT_TRUE(Ends(fetch));
  ASSERT_TRUE(fetch.IsCompletedSuccessfully()) << fetch.Exception();
  engine::Log::Clear();
  b->ActivateRemoteAsync();
  EXPECT_EQ(Warnings(), 3);  // tutorial_active, unlock_content_type, GameRemoteConfigData
  for (const char* key : {"tutorial_active", "unlock_content_type", "GameRemoteConfigData"})
    EXPECT_TRUE(engine::Log::Contains(std::string("\"") + key + "\"")) << key;
  EXPECT_EQ(*b->GetRemoteValue("tutorial_active"), "false");
  EXPECT_EQ(*b->GetRemoteValue("unlock_content_type"), "1");
  EXPECT_EQ(*b->GetRemoteValue("GameRemoteConfigData"), "");
  // A JSON object for a JSON-holding string is taken as its text; an unregistered key as well.
  EXPECT_EQ(*b->GetRemoteValue(GameConstant::Ads::INTER_ADS_CONFIG), "{\"InterTime1\":1}");
  EXPECT_EQ(*b->GetRemoteValue("extra"), "[1]");
}

// However the server orders its members: the warnings come in key order, an object taken as
// text has its members in key order at every depth, and the stored file lists the keys in order.
TEST_F(LocalBackendTest, TheServersMemberOrderShowsNowhere) {
  const char* kShuffled =
      R"({"zeta":{"b":[{"y":1,"x":2}],"a":{"d":0,"c":"s"}},"unlock_content_type":2.5,)"
      R"("alpha":"x","tutorial_active":"yes"})";
  LocalHttpServer server([&](const LocalHttpServer::Request&) { return LocalHttpServer::Response{200, kShuffled}; });
  auto b = Make(server.Url("/config"));
  Task<> fetch = b->FetchRemoteAsync(0.0);
  ASSERT_TRUE(Ends(fetch));
  ASSERT_TRUE(fetch.IsCompletedSuccessfully()) << fetch.Exception();
  engine::Log::Clear();
  b->ActivateRemoteAsync();
  std::vector<std::string> warned;
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.level == engine::LogLevel::Warning) warned.push_back(l.text);
  ASSERT_EQ(warned.size(), 2u);
  EXPECT_NE(warned[0].find("\"tutorial_active\""), std::string::npos) << warned[0];
  EXPECT_NE(warned[1].find("\"unlock_content_type\""), std::string::npos) << warned[1];
  const char* kZeta = R"({"a":{"c":"s","d":0},"b":[{"x":2,"y":1}]})";
  EXPECT_EQ(*b->GetRemoteValue("zeta"), kZeta);
  b.reset();  // what it stores is written by now

  std::ifstream in(dir / LocalBackend::kActiveConfigFile, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, R"({
  "alpha": "x",
  "zeta": "{\"a\":{\"c\":\"s\",\"d\":0},\"b\":[{\"x\":2,\"y\":1}]}"
}
)");
  EXPECT_EQ(*Make("")->GetRemoteValue("zeta"), kZeta);  // and reads back the same
}

TEST_F(LocalBackendTest, ActivatedValuesAndTheInstallationIdLastIntoTheNextLaunch) {
  std::string firstId;
  {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Response{200, kGood}; });
    auto b = Make(server.Url("/config"));
    Task<> fetch = b->FetchRemoteAsync(0.0);
    ASSERT_TRUE(Ends(fetch));
    b->ActivateRemoteAsync();
    Task<std::string> id = b->GetInstallationTokenAsync();
    ASSERT_TRUE(Ends(id));
    firstId = id.Result();
    EXPECT_EQ(firstId.size(), 32u);
  }  // the backend writes what it holds as it goes
  auto next = Make("");  // offline
  EXPECT_EQ(*next->GetRemoteValue("unlock_content_type"), "3");
  Task<std::string> id = next->GetInstallationTokenAsync();
  ASSERT_TRUE(Ends(id));
  EXPECT_EQ(id.Result(), firstId);

  // Without a data directory nothing lasts.
  auto memory = Make("", 4.0, /*keepOnDisk=*/false);
  EXPECT_EQ(*memory->GetRemoteValue("unlock_content_type"), "1");
}

TEST_F(LocalBackendTest, NoValuesAreReadBeforeTheSuiteIsUp) {
  LocalBackend::Options o;
  auto b = LocalBackend::Create(o);
  EXPECT_FALSE(b->GetRemoteValue("tutorial_active").has_value());
}

// The game's bootstrap and remote reads over the local backend: the lines of a failed and of
// a good fetch, and the values the settings screen would show.
TEST_F(LocalBackendTest, TheGamesRemoteConfigurationFetchesOnceAndLogsTheOutcome) {
  LocalHttpServer server([](const LocalHttpServer::Request& r) -> LocalHttpServer::Response {
    if (r.path == "/good") return {200, kGood};
    return {404, ""};
  });
  for (const bool good : {false, true}) {
    ServiceLaunch::Reset();
    engine::Log::Clear();
    auto b = Make(server.Url(good ? "/good" : "/missing"));
    BackendPlatform::Use(b);
    NewScene();
    RFirebaseManager::Init(nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const char* outcome = good ? "Fetch completed successfully!" : "Fetch encountered an error.";
    while (!engine::Log::Contains(outcome) && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Frames(2);
    EXPECT_TRUE(RFirebaseManager::initialized);
    EXPECT_TRUE(engine::Log::Contains(outcome)) << good;
    EXPECT_EQ(engine::Log::Contains("Fetch failed for unknown reason"), !good);
    EXPECT_EQ(RFirebaseManager::remote().GetStringValue(GameConstant::Ads::INTER_ADS_CONFIG, "x"),
              good ? "{\"InterTime1\":10}" : GameConstant::Ads::INTER_ADS_DEFAULT);
    EXPECT_EQ(RFirebaseManager::remote().GetStringValue("GameRemoteConfigData", "x"), "");
    scene.reset();
    BackendPlatform::Use(nullptr);
    b.reset();
    fs::remove(dir / LocalBackend::kActiveConfigFile);
  }
}

}  // namespace
