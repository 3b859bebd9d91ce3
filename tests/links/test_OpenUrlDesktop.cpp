// The desktop link opener with xdg-open replaced through PATH: a link reaches the opener as one
// argument, untouched by any shell; a missing opener is a failure, not a success; anything but
// an http(s) link never starts it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "platform/links/OpenUrl.h"

namespace fs = std::filesystem;

namespace {

class OpenUrlDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lifter-openurl-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    engine::Log::SetEcho(true);
    fs::remove_all(dir_);
  }
  // An xdg-open that writes the argument it got, byte for byte, to `opened`.
  void InstallFakeOpener() {
    const fs::path script = dir_ / "bin" / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (dir_ / "opened.part").string()
                          << "\" && /bin/mv \"" << (dir_ / "opened.part").string() << "\" \""
                          << (dir_ / "opened").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // What the fake opener got; "" if it never ran within a few seconds (it runs detached).
  std::string Opened() {
    for (int i = 0; i < 300 && !fs::exists(dir_ / "opened"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir_ / "opened");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void OnlyOurBin() { setenv("PATH", (dir_ / "bin").c_str(), 1); }

  fs::path dir_;
  std::string savedPath_;
};

TEST_F(OpenUrlDesktopTest, ALinkReachesTheOpenerAsOneUntouchedArgument) {
  InstallFakeOpener();
  OnlyOurBin();
  const std::string url = "https://example.com/app?id=1&x=$(touch pwned);echo 'a b'";
  EXPECT_TRUE(OpenUrl(url));
  EXPECT_EQ(Opened(), url);
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_TRUE(engine::Log::Contains("open link: " + url));
}

TEST_F(OpenUrlDesktopTest, WithoutAnOpenerItFailsAndSaysSo) {
  OnlyOurBin();  // an empty folder: no xdg-open anywhere
  EXPECT_FALSE(OpenUrl("https://example.com/"));
  EXPECT_TRUE(engine::Log::Contains("open link: cannot start xdg-open"));
  EXPECT_FALSE(engine::Log::Contains("open link: https://example.com/"));
}

TEST_F(OpenUrlDesktopTest, OnlyWebLinksStartTheOpener) {
  InstallFakeOpener();
  OnlyOurBin();
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "-h", ""}) {
    EXPECT_FALSE(OpenUrl(url)) << url;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir_ / "opened"));
}

}  // namespace
