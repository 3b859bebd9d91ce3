#pragma once
// Command-line options shared by the front-ends.
#include <cstdint>
#include <optional>
#include <string>

struct LaunchOptions {
  bool headless = false;
  bool memory = false;            // keep nothing on disk
  bool gallery = false;           // open the UI gallery instead of the game
  std::string dataDir;            // --data-dir; empty = the user's data directory
  std::optional<uint64_t> seed;   // --seed
  std::string now;                // --now YYYY-MM-DDTHH:MM:SS (local); empty = the real clock
  std::string utcOffset;          // --utc-offset ±HH:MM (with --now)
  float dt = 1.0f / 60.0f;        // --dt: headless fixed frame step
  std::string script;             // --script FILE (window)
  int width = 540, height = 960;  // --size WxH (window)
  bool help = false;

  // Parses argv; false with *error for a bad option.
  bool Parse(int argc, char** argv, std::string* error);
  static const char* Usage();
  // Installs the clock (--now / --utc-offset) and the random seed. False with *error on a bad value.
  bool ApplyClockAndSeed(std::string* error) const;
};
