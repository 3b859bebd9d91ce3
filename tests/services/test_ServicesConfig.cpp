// The services settings: members replace the defaults one by one; a wrong value keeps its
// default with one warning; an unreadable file gives the defaults with one warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/ServicesConfig.h"

namespace {

// Checks how the text of the settings becomes a ServicesConfig. Parse begins with the defaults,
// takes over each member it can use and adds one warning for each it cannot; Load does the same
// for the file in a data directory and sends the warnings to the log. Each text gets a fresh list
// of warnings, so the counts are exact. Expected defaults mostly come from a default-constructed
// config, so changing one seldom means changing these tests.
TEST(ServicesConfig, MembersReplaceTheDefaultsAndTheRestStay) {
  std::vector<std::string> warnings;
  const ServicesConfig c = ServicesConfig::Parse(
      R"({"sdkKey":"k","adUnits":{"rewarded":"r"},"fill":false,"adLoadSeconds":0,
          "remoteConfigUrl":"file:///tmp/x.json","collectorUrl":"http://127.0.0.1:9/c",
          "uploadIntervalSeconds":2.5,"analyticsFileBytes":70000})",
      &warnings);
  // The message is built only when the check fails, and then the list has a first entry to show.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  const ServicesConfig d;
  EXPECT_EQ(c.sdkKey, "k");
  EXPECT_EQ(c.rewardedUnit, "r");
  // Nested ad units are replaced one by one as well: naming only the rewarded unit leaves the
  // banner and interstitial units alone.
  EXPECT_EQ(c.bannerUnit, d.bannerUnit);
  EXPECT_EQ(c.interstitialUnit, d.interstitialUnit);
  EXPECT_FALSE(c.fill);
  // Zero is accepted here, although the remote timeout refuses it further down.
  EXPECT_EQ(c.adLoadSeconds, 0.0);
  EXPECT_EQ(c.remoteConfigUrl, "file:///tmp/x.json");
  EXPECT_EQ(c.remoteConfigTimeoutSeconds, d.remoteConfigTimeoutSeconds);
  EXPECT_EQ(c.collectorUrl, "http://127.0.0.1:9/c");
  EXPECT_EQ(c.uploadIntervalSeconds, 2.5);
  EXPECT_EQ(c.analyticsFileBytes, 70000);
}

// Each text holds one bad value next to a good one: the bad one keeps its default, with one
// warning naming it, and the good one still applies.
TEST(ServicesConfig, AWrongValueKeepsItsDefaultWithOneWarning) {
  struct Case {
    const char* text;
    // The quoted name the warning must contain; a member of adUnits is given with its path, as in
    // "adUnits.banner".
    const char* named;
  };
  // The rows cover wrong types, values out of range and unknown names. For adLoadSeconds, -1 and
  // 31 are refused while 0 passes in the test above; for analyticsFileBytes, 1.5 is not a whole
  // number and 100 is too small, while 70000 passes. A misspelled name such as "colectorUrl" is
  // reported rather than silently ignored.
  const Case cases[] = {
      {R"({"fill":"no","sdkKey":"good"})", "\"fill\""},
      {R"({"sdkKey":"","fill":false})", "\"sdkKey\""},
      {R"({"sdkKey":42,"fill":false})", "\"sdkKey\""},
      {R"({"adLoadSeconds":-1,"fill":false})", "\"adLoadSeconds\""},
      {R"({"adLoadSeconds":31,"fill":false})", "\"adLoadSeconds\""},
      {R"({"remoteConfigTimeoutSeconds":0,"fill":false})", "\"remoteConfigTimeoutSeconds\""},
      {R"({"analyticsFileBytes":1.5,"fill":false})", "\"analyticsFileBytes\""},
      {R"({"analyticsFileBytes":100,"fill":false})", "\"analyticsFileBytes\""},
      {R"({"collectorUrl":null,"fill":false})", "\"collectorUrl\""},
      {R"({"adUnits":{"banner":7},"fill":false})", "\"adUnits.banner\""},
      {R"({"adUnits":"all","fill":false})", "\"adUnits\""},
      {R"({"colectorUrl":"http://x","fill":false})", "\"colectorUrl\""},
  };
  const ServicesConfig d;
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const ServicesConfig got = ServicesConfig::Parse(c.text, &warnings);
    // Has to stop the test on failure, because the next check reads the first entry.
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
    // Only the first row carries "good" as its key; every other row, including those with a bad
    // sdkKey, must end with the default.
    EXPECT_EQ(got.sdkKey, std::string(c.text).find("\"good\"") != std::string::npos ? "good" : d.sdkKey) << c.text;
    // These fields are compared in every row, not just in the one that spoils them, so a bad value
    // must not disturb its neighbours either.
    EXPECT_EQ(got.adLoadSeconds, d.adLoadSeconds) << c.text;
    EXPECT_EQ(got.analyticsFileBytes, d.analyticsFileBytes) << c.text;
    EXPECT_EQ(got.bannerUnit, d.bannerUnit) << c.text;
    EXPECT_EQ(got.collectorUrl, "") << c.text;
  }
}

// The warnings come in key order whatever the file's order: the ad units first, then the rest.
TEST(ServicesConfig, TheWarningsFollowTheKeysNotTheFile) {
  std::vector<std::string> warnings;
  ServicesConfig::Parse(
      R"({"zeta":1,"fill":"no","adUnits":{"rewarded":5,"banner":{"z":1,"a":2}},"alpha":true})",
      &warnings);
  // The wording is compared in full. A refused object is printed with its members sorted, so
  // {"z":1,"a":2} in the text appears as {"a":2,"z":1} in the warning.
  const std::vector<std::string> expected = {
      R"(services: "adUnits.banner" is {"a":2,"z":1}, not a non-empty string; keeping the default)",
      R"(services: "adUnits.rewarded" is 5, not a non-empty string; keeping the default)",
      R"(services: unknown setting "alpha" ignored)",
      R"(services: "fill" is "no", not true or false; keeping the default)",
      R"(services: unknown setting "zeta" ignored)",
  };
  EXPECT_EQ(warnings, expected);
}

TEST(ServicesConfig, ATextThatIsNotAnObjectGivesTheDefaultsWithOneWarning) {
  // Some of these are broken JSON, others valid JSON of another kind. In the last one "fill" is
  // false before the stray comma, yet the result keeps true: a text that fails to parse is dropped
  // whole, not applied up to the error.
  for (const char* text : {"", "{", "[1,2]", "\"fill\"", "null", "{\"fill\":false,}"}) {
    std::vector<std::string> warnings;
    const ServicesConfig c = ServicesConfig::Parse(text, &warnings);
    EXPECT_EQ(warnings.size(), 1u) << text;
    EXPECT_TRUE(c.fill) << text;
    EXPECT_EQ(c.sdkKey, ServicesConfig{}.sdkKey);
  }
}

TEST(ServicesConfig, LoadReadsTheFileInTheDataDirectoryAndLogsItsWarnings) {
  // Echo is a global switch, turned off for this test and back on at its end.
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lifter_services_config_test";
  // The directory name is fixed, so leftovers of an interrupted run are removed first; a settings
  // file among them would spoil the check without a file.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  EXPECT_TRUE(ServicesConfig::Load(dir.string()).fill);  // no file: the defaults, no warning
  for (const engine::LogLine& l : engine::Log::Take()) EXPECT_NE(l.level, engine::LogLevel::Warning) << l.text;

  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // Load reads it.
  std::ofstream(dir / ServicesConfig::kFileName) << R"({"fill":false,"adLoadSeconds":"slow"})";
  const ServicesConfig c = ServicesConfig::Load(dir.string());
  EXPECT_FALSE(c.fill);
  int warnings = 0;
  for (const engine::LogLine& l : engine::Log::Take())
    if (l.level == engine::LogLevel::Warning) {
      ++warnings;
      EXPECT_NE(l.text.find("adLoadSeconds"), std::string::npos) << l.text;
    }
  // The first load gave no warning, so the single one comes from the "slow" value, while "fill"
  // from the same file still applied.
  EXPECT_EQ(warnings, 1);
  std::filesystem::remove_all(dir);
  engine::Log::SetEcho(true);
}

}  // namespace
