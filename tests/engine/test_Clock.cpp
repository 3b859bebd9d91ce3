/*
 * Pins down which local dates the clock accepts, the range it covers and how far it can be
 * advanced. Times are whole microseconds, and ParseLocal supplies the reference values for the
 * range and advance checks. The advance cases put a fixed time into the process-wide clock, so the
 * fixture goes back to the system clock after each test.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/PackedDateTime.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Clock::UseSystem(); }
};

TEST_F(ClockTest, ParseLocalTakesOnlyDatesThatExist) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"2024-02-29T12:00:00", true},   // leap year
      {"2023-02-29T12:00:00", false},
      {"2000-02-29T00:00:00", true},   // every 400 years
      {"1900-02-29T00:00:00", false},  // but not every 100
      {"2023-02-31T00:00:00", false},
      {"2024-04-30T23:59:59", true},
      {"2024-04-31T00:00:00", false},
      {"2024-06-31T00:00:00", false},
      {"2024-12-32T00:00:00", false},
      {"2024-13-01T00:00:00", false},
      {"2024-01-01T24:00:00", false},
      {"0001-01-01T00:00:00", true},
      {"9999-12-31T23:59:59", true},
  };
  for (const Case& c : cases) {
    int64_t micros = 0;
    EXPECT_EQ(engine::Clock::ParseLocal(c.text, &micros), c.ok) << c.text;
    if (c.ok) {
      // The round trip catches a date that was accepted but shifted to another day.
      EXPECT_EQ(engine::Clock::FormatLocal(micros), c.text);
    }
  }
}

TEST_F(ClockTest, RangeIsWhatADateTimeStampHolds) {
  int64_t first = 0, last = 0;
  ASSERT_TRUE(engine::Clock::ParseLocal("0001-01-01T00:00:00", &first));
  ASSERT_TRUE(engine::Clock::ParseLocal("9999-12-31T23:59:59", &last));
  EXPECT_EQ(engine::Clock::kMinLocalMicros, first);
  // The text stops at whole seconds, so the last 999999 microseconds of the final second are added
  // by hand.
  EXPECT_EQ(engine::Clock::kMaxLocalMicros, last + 999999);
  EXPECT_EQ(PackedDateTime::TicksFromUnixMicros(engine::Clock::kMinLocalMicros), 0);
  EXPECT_LE(PackedDateTime::TicksFromUnixMicros(engine::Clock::kMaxLocalMicros), PackedDateTime::kMaxTicks);
}

TEST_F(ClockTest, AdvanceStaysInRangeOrChangesNothing) {
  struct Case {
    const char* local;
    int32_t offset;
    double seconds;
    // Since 0 means refused, a successful move by nothing cannot be written as a case.
    int64_t movedMicros;  // 0: refused
  };
  // Cutting 1.001 s down to whole microseconds would give 1000999, so the amount must be rounded.
  // 9.3e12 s is 9.3e18 microseconds, over the int64 limit of about 9.22e18, so it has to be
  // refused before conversion to an integer.
  const Case cases[] = {
      {"2026-01-01T00:00:00", 0, 3600, 3600000000},
      {"2026-01-01T00:00:00", 0, 1.001, 1001000},  // 1.001 * 1e6 is 1000999.99...
      {"2026-01-01T00:00:00", 0, -86400, -86400000000},
      {"9999-12-31T23:59:59", 0, 0.999999, 999999},
      {"9999-12-31T23:59:59", 0, 1, 0},
      {"9999-12-31T23:00:00", 14 * 3600, 3600, 0},  // the local time would be in year 10000
      {"0001-01-01T00:00:01", 0, -1, -1000000},
      {"0001-01-01T00:00:00", 0, -0.000001, 0},
      {"2026-01-01T00:00:00", 0, 9.3e12, 0},
      {"2026-01-01T00:00:00", 0, 1e13, 0},
      {"2026-01-01T00:00:00", 0, -1e13, 0},
      {"2026-01-01T00:00:00", 0, 1e300, 0},
      {"2026-01-01T00:00:00", 0, INFINITY, 0},
      {"2026-01-01T00:00:00", 0, NAN, 0},
  };
  for (const Case& c : cases) {
    int64_t local = 0;
    ASSERT_TRUE(engine::Clock::ParseLocal(c.local, &local)) << c.local;
    // With the 14 hour offset, 23:00 local is 09:00 UTC: an hour more still fits the year 9999 in
    // UTC but not in local time.
    const int64_t utc = local - int64_t(c.offset) * 1000000;
    engine::Clock::SetFixed(utc, c.offset);
    EXPECT_EQ(engine::Clock::Advance(c.seconds), c.movedMicros != 0) << c.local << " + " << c.seconds;
    EXPECT_EQ(engine::Clock::NowUtcMicros() - utc, c.movedMicros) << c.local << " + " << c.seconds;
  }
}

}  // namespace
