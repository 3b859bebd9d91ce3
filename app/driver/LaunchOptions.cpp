/*
 * Turns the command line into option fields, then applies the ones that affect global state. Parse
 * stops at the first bad option with a message in *error, and fields set before that keep their
 * new values. ApplyClockAndSeed runs on the parsed fields and is where the date and offset text is
 * checked.
 */
#include "app/driver/LaunchOptions.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Clock.h"
#include "engine/Random.h"

bool LaunchOptions::Parse(int argc, char** argv, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i onto the value so the loop skips it; the next argument is taken even if it starts
    // with a dash.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") headless = true;
    else if (a == "--memory") memory = true;
    else if (a == "--gallery") gallery = true;
    else if (a == "--help" || a == "-h") help = true;
    else if (a == "--data-dir") { if (!value(&dataDir)) return false; }
    else if (a == "--now") { if (!value(&now)) return false; }
    else if (a == "--utc-offset") { if (!value(&utcOffset)) return false; }
    else if (a == "--script") { if (!value(&script)) return false; }
    else if (a == "--seed") {
      if (!value(&v)) return false;
      char* end = nullptr;
      const unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      // strtoull turns "-1" into a huge unsigned number instead of failing, hence the minus test;
      // *end catches trailing text as in "12x".
      if (v.empty() || *end || v[0] == '-') { *error = "--seed needs a whole number"; return false; }
      seed = s;
    } else if (a == "--dt") {
      if (!value(&v)) return false;
      char* end = nullptr;
      dt = std::strtof(v.c_str(), &end);
      // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
      if (v.empty() || *end || !(dt > 0.0f && dt <= 1.0f)) { *error = "--dt needs seconds in (0, 1]"; return false; }
    } else if (a == "--size") {
      if (!value(&v)) return false;
      if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width < 100 || height < 100) {
        *error = "--size needs WIDTHxHEIGHT";
        return false;
      }
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  if (memory && !dataDir.empty()) {
    *error = "--memory and --data-dir exclude each other";
    return false;
  }
  return true;
}

const char* LaunchOptions::Usage() {
  return "usage: lifter [--headless] [--data-dir DIR | --memory] [--seed N]\n"
         "              [--now YYYY-MM-DDTHH:MM:SS] [--utc-offset +HH:MM] [--dt SECONDS]\n"
         "              [--script FILE] [--size WxH] [--gallery]\n";
}

bool LaunchOptions::ApplyClockAndSeed(std::string* error) const {
  if (seed) engine::Random::Seed(*seed);
  int32_t offset = 0;
  if (!utcOffset.empty() && !engine::Clock::ParseOffset(utcOffset, &offset)) {
    *error = "--utc-offset needs +HH:MM or -HH:MM";
    return false;
  }
  if (!now.empty()) {
    int64_t local;
    if (!engine::Clock::ParseLocal(now, &local)) {
      *error = "--now needs a real date and time YYYY-MM-DDTHH:MM:SS";
      return false;
    }
    // Local time minus offset gives UTC: 12:00 at +02:00 (7200 s) becomes 10:00. The cast comes
    // first because 7200 * 1000000 overflows 32 bits.
    engine::Clock::SetFixed(local - int64_t(offset) * 1000000, offset);
  } else if (!utcOffset.empty()) {
    engine::Clock::SetFixed(engine::Clock::NowUtcMicros(), offset);
  }
  return true;
}
