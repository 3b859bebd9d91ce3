// Analytics through the local backend: one JSON line per event in analytics.jsonl, rotation,
// a collector that is down and then up (on 127.0.0.1), a folder that cannot be written and a
// full disk: one line in the log each time, nothing lost that fits in memory, no event twice.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "platform/backend/AnalyticsLine.h"
#include "platform/backend/AnalyticsLog.h"
#include "platform/backend/LocalBackend.h"
#include "services/LocalHttpServer.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// "e7", built by appending: g++ 12 takes `"e" + std::to_string(i)` for an overlapping copy.
std::string Numbered(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<std::string> Names(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // Parsing throws on a broken line and `at` throws on a missing name, so a half-written line
  // fails the test instead of being skipped.
  for (const std::string& l : lines) out.push_back(nlohmann::json::parse(l).at("name").get<std::string>());
  return out;
}

// Bounded wait for something the backend's threads bring about.
template <class Pred>
bool Eventually(Pred pred, double seconds = 10.0) {
  // The deadline uses the steady clock because the fixture freezes the engine's clock, which would
  // never reach it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!pred() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asked once more after the loop, so a condition that comes true just at the deadline still
  // counts. The predicate has to bear being called repeatedly.
  return pred();
}

class AnalyticsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the folder, which is why it is emptied before and after each.
    dir = fs::temp_directory_path() / ("lifter_analytics_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Microseconds since the epoch with a zero offset. Every event then carries the time
    // 2026-05-28T20:26:40.123Z, so whole lines can be compared as text.
    engine::Clock::SetFixed(1780000000123000, 0);
  }
  void TearDown() override {
    // A test's backend is a local of its body, so its handle is released before the folder is
    // deleted here.
    fs::remove_all(dir);
    engine::Clock::UseSystem();
    EngineFixture::TearDown();
  }

  // The defaults keep uploading and rotation out of the way: no collector, 30 seconds between
  // uploads and a limit of 4 << 20, or 4194304 bytes. A test passes small values for the part it
  // wants to see.
  std::shared_ptr<LocalBackend> Make(const std::string& dataDir, const std::string& collector = "",
                                     double interval = 30.0, int64_t maxBytes = 4 << 20) {
    LocalBackend::Options o;
    o.dataDir = dataDir;
    o.collectorUrl = collector;
    o.uploadIntervalSeconds = interval;
    o.analyticsFileBytes = maxBytes;
    return LocalBackend::Create(o);
  }

  void Log(LocalBackend& b, const std::string& name, std::vector<AnalyticsParameter> params = {}) {
    // LogEvent returns a reason only when it refuses the event, so an empty result means accepted.
    // That does not mean written: an event logged while collection is off passes here too.
    EXPECT_FALSE(b.LogEvent(name, params).has_value()) << name;
  }

  static int Count(engine::LogLevel level, const std::string& fragment) {
    int n = 0;
    // Adds 1 for each line whose level and text both match. The log is read without being emptied,
    // so earlier lines are counted again by a later call.
    for (const engine::LogLine& l : engine::Log::Lines()) n += l.level == level && l.text.find(fragment) != std::string::npos;
    return n;
  }

  fs::path dir;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsTimeParametersAndUser) {
  auto b = Make(dir.string());
  // Logged before the user is set, so its line has neither user_id nor user_properties, while the
  // next event carries both.
  Log(*b, "login");
  b->SetUserId("u-1");
  b->SetUserProperty("tier", "gold");
  Log(*b, "mission_pvp_count", {{"pvp", int64_t{5}}, {"where", std::string("home")}, {"ratio", 0.5}});
  EXPECT_TRUE(b->LogEvent("bad name", {}).has_value());  // refused with a reason, never written
  b->SetAnalyticsCollectionEnabled(false);
  Log(*b, "while_off");
  // Lines are written in the background. Reading the file before Settle has returned true would
  // race with the writer.
  ASSERT_TRUE(b->Settle(5.0));

  const std::vector<std::string> lines = Lines(dir / AnalyticsLog::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"time":"2026-05-28T20:26:40.123Z","name":"login","params":{}})");
  EXPECT_EQ(lines[1],
            R"({"time":"2026-05-28T20:26:40.123Z","name":"mission_pvp_count","params":{"pvp":5,"where":"home","ratio":0.5},)"
            R"("user_id":"u-1","user_properties":{"tier":"gold"}})");
  // The driver's tap holds the same lines, once.
  EXPECT_EQ(b->TakeRecentEvents(), lines);
  EXPECT_TRUE(b->TakeRecentEvents().empty());
}

TEST_F(AnalyticsTest, TimesBeforeAndAfterTheEpochAndLeapDays) {
  EXPECT_EQ(Iso8601Utc(0), "1970-01-01T00:00:00.000Z");
  // The extra 999999 microseconds are cut to .999 and not rounded up, which would have moved the
  // time into the next second.
  EXPECT_EQ(Iso8601Utc(951782400000000 + 999999), "2000-02-29T00:00:00.999Z");
  // One millisecond before the epoch has to be split by rounding down, into second -1 and 999
  // milliseconds. Plain integer division rounds toward zero and would give second 0 with a
  // negative remainder.
  EXPECT_EQ(Iso8601Utc(-1000), "1969-12-31T23:59:59.999Z");
}

TEST_F(AnalyticsTest, TheFileIsRotatedAtItsSizeLimitAndNoLineIsLost) {
  // A line here takes about 60 bytes, so 150 of them come to roughly 9 KB, more than the two files
  // of 4096 bytes can hold. The oldest events therefore drop out, and the test checks what
  // remains.
  const int64_t limit = 4096;
  auto b = Make(dir.string(), "", 30.0, limit);
  for (int i = 0; i < 150; ++i) {
    Log(*b, Numbered("e", i));
    if (i % 10 == 0) {
      ASSERT_TRUE(b->Settle(5.0));  // several writes, so several rotations
    }
  }
  ASSERT_TRUE(b->Settle(5.0));
  const std::vector<std::string> rotated = Lines(dir / AnalyticsLog::kRotatedName);
  const std::vector<std::string> current = Lines(dir / AnalyticsLog::kFileName);
  EXPECT_LE(fs::file_size(dir / AnalyticsLog::kRotatedName), uint64_t(limit));
  EXPECT_LE(fs::file_size(dir / AnalyticsLog::kFileName), uint64_t(limit));
  // Without a rotated file the gap check below would look at the current file alone and prove
  // nothing about the seam between the two.
  ASSERT_FALSE(rotated.empty());
  // The two files together end with the newest events, in order, without a gap.
  std::vector<std::string> names = Names(rotated);
  for (const std::string& n : Names(current)) names.push_back(n);
  // The count of surviving names gives the first one expected: with 40 names left, the list has to
  // run from e110 to e149 without a break.
  const int first = 150 - int(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], Numbered("e", first + int(i)));
}

TEST_F(AnalyticsTest, ACollectorThatIsDownGetsTheLinesOnceItIsUp) {
  // Nothing listens on this port during the first run. The same number is handed to the server
  // later, so the address given to the backend stays valid.
  const uint16_t port = LocalHttpServer::FreePort();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
  {
    // The first run never reaches the collector: the lines stay in the file.
    auto b = Make(dir.string(), url, 0.05);
    for (int i = 0; i < 3; ++i) Log(*b, Numbered("early", i));
    // Waits for at least two failed uploads, because a single failure could not show that repeated
    // ones stay silent in the log.
    ASSERT_TRUE(Eventually([&] { return b->analytics().stats().uploadFailures >= 2; }));
    b->Settle(5.0);
    EXPECT_EQ(Count(engine::LogLevel::Warning, "did not take"), 1);  // one line, however many tries
  }
  // Read after the scope has released the first backend, so the three lines exist only on disk and
  // the next backend has to pick them up from there.
  EXPECT_EQ(Lines(dir / AnalyticsLog::kFileName).size(), 3u);

  // Declared before the server, and so destroyed after it, because its handler uses both the list
  // and the mutex by reference.
  std::vector<std::string> received;
  std::mutex m;
  LocalHttpServer collector(
      [&](const LocalHttpServer::Request& r) {
        std::lock_guard<std::mutex> lock(m);
        std::istringstream body(r.body);
        // One request may carry several events, one on each line, so they are counted by lines and
        // not by requests.
        for (std::string l; std::getline(body, l);) received.push_back(l);
        // 204 is a success status without a body, which lets the backend treat the lines as taken.
        return LocalHttpServer::Response{204, ""};
      },
      port);
  ASSERT_TRUE(collector.ok());
  // Copies the list under the lock, so the test thread never reads it while the handler is
  // appending.
  auto received_ = [&] {
    std::lock_guard<std::mutex> lock(m);
    return received;
  };
  auto b = Make(dir.string(), url, 0.05);
  Log(*b, "later");
  // Three lines left from the first run and "later" make 4; the two logged next bring it to 6.
  ASSERT_TRUE(Eventually([&] { return received_().size() >= 4; }));
  for (int i = 0; i < 2; ++i) Log(*b, Numbered("last", i));
  ASSERT_TRUE(Eventually([&] { return received_().size() >= 6; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a few more upload rounds
  b->Settle(5.0);
  // The exact list checks three things at once: the old lines come first, the order holds and none
  // was sent twice.
  EXPECT_EQ(Names(received_()), (std::vector<std::string>{"early0", "early1", "early2", "later", "last0", "last1"}));
  for (const LocalHttpServer::Request& r : collector.Requests()) EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(Lines(dir / AnalyticsLog::kFileName).size(), 6u);  // sent lines stay in the file
}

TEST_F(AnalyticsTest, AFolderThatCannotBeWrittenGivesOneErrorAndTheGameGoesOn) {
  // A regular file stands where a parent folder is needed, so creating the folder fails even for
  // root, whom permission bits would not stop.
  std::ofstream(dir / "plain-file") << "x";
  auto b = Make((dir / "plain-file" / "sub").string());
  for (int i = 0; i < 5; ++i) {
    Log(*b, Numbered("e", i));
    // Settling after each event forces five separate write attempts, which together may log only
    // one error.
    ASSERT_TRUE(b->Settle(5.0));
  }
  EXPECT_EQ(Count(engine::LogLevel::Error, "analytics: cannot write"), 1);
  EXPECT_EQ(b->TakeRecentEvents().size(), 5u);
}

TEST_F(AnalyticsTest, AFullDiskKeepsTheLinesUntilWritingWorksAgain) {
  std::error_code ec;
  // Every write to /dev/full fails with "no space left", while opening it works, so the failure
  // appears at the write and not at the open.
  fs::create_symlink("/dev/full", dir / AnalyticsLog::kFileName, ec);
  if (ec) GTEST_SKIP() << "no /dev/full here: " << ec.message();
  auto b = Make(dir.string());
  for (int i = 0; i < 3; ++i) {
    Log(*b, Numbered("e", i));
    ASSERT_TRUE(b->Settle(5.0));
  }
  EXPECT_EQ(Count(engine::LogLevel::Error, "analytics: cannot write"), 1);
  // Removes the link and not the device behind it, so the next write can create a regular file
  // under that name.
  fs::remove(dir / AnalyticsLog::kFileName);  // space again
  Log(*b, "e3");
  ASSERT_TRUE(b->Settle(5.0));
  // The three lines held in memory have to go out before the new one, so the file ends up in the
  // order the events were logged.
  EXPECT_EQ(Names(Lines(dir / AnalyticsLog::kFileName)), (std::vector<std::string>{"e0", "e1", "e2", "e3"}));
  EXPECT_EQ(Count(engine::LogLevel::Info, "writing to"), 1);
}

}  // namespace
