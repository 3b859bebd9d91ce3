/*
 * Checks how PackedDateTime squeezes an instant and its kind into one int64_t, and how that number
 * travels as decimal text. The tests build ticks from wall-clock text, pack them with an explicit
 * offset or the clock's own, and decode them again. The upper two bits hold the kind and the lower
 * 62 the ticks, which count tenths of a microsecond from the start of year 1. Tests that pin the
 * clock rely on the fixture to restore it.
 */
#include "core/PackedDateTime.h"

#include <gtest/gtest.h>

#include "engine/Clock.h"

namespace {

using P = PackedDateTime;

// Converts the wall time as written, with no offset applied, so the result can stand for local or
// UTC ticks as the caller needs. It uses EXPECT because gtest's ASSERT macros work only in
// functions returning void.
int64_t LocalTicks(const char* wallTime) {
  int64_t micros = 0;
  EXPECT_TRUE(engine::Clock::ParseLocal(wallTime, &micros)) << wallTime;
  return P::TicksFromUnixMicros(micros);
}

// Gives the offset in seconds, for example 20700 for "+05:45"; P::OffsetTicks turns that into
// ticks.
int32_t Offset(const char* text) {
  int32_t seconds = 0;
  EXPECT_TRUE(engine::Clock::ParseOffset(text, &seconds)) << text;
  return seconds;
}

class PackedDateTimeTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Clock::UseSystem(); }
};

// Reference values computed independently (Python datetime): 2024-03-10 12:34:56 at +05:45 is
// 06:49:56 UTC = 638456501960000000 ticks; with bit 63 set that is -8584915534894775808.
TEST_F(PackedDateTimeTest, PacksKnownInstantAsLocalKindHoldingUtc) {
  const int64_t packed = P::PackLocal(LocalTicks("2024-03-10T12:34:56"), P::OffsetTicks(Offset("+05:45")));
  // Setting bit 63 of a signed number subtracts 2^63: 638456501960000000 - 9223372036854775808 =
  // -8584915534894775808.
  EXPECT_EQ(packed, INT64_C(-8584915534894775808));
  EXPECT_EQ(P::ToText(packed), "-8584915534894775808");
  EXPECT_EQ(P::KindOf(packed), P::Kind::Local);
  EXPECT_EQ(P::UtcTicks(packed), INT64_C(638456501960000000));
}

TEST_F(PackedDateTimeTest, PackLocalNowReadsTheDeviceClock) {
  // 2024-03-10T06:49:56Z, device at +05:45.
  int64_t utcMicros = 0;
  ASSERT_TRUE(engine::Clock::ParseLocal("2024-03-10T06:49:56", &utcMicros));
  engine::Clock::SetFixed(utcMicros, 5 * 3600 + 45 * 60);
  EXPECT_EQ(P::PackLocalNow(), INT64_C(-8584915534894775808));
}

TEST_F(PackedDateTimeTest, InstantBeforeYearOneWrapsBy2Pow62) {
  // Local midnight of 0001-01-01 at +05:45 is 5 h 45 min before tick 0 in UTC.
  const int64_t packed = P::PackLocal(0, P::OffsetTicks(Offset("+05:45")));
  // The offset is 20700 s or 207000000000 ticks, so the UTC value is negative and does not fit the
  // 62 tick bits. It is stored as 2^62 - 207000000000 = 4611685811427387904, and UtcTicks must
  // recover the negative value.
  EXPECT_EQ(uint64_t(packed) & P::kTicksMask, UINT64_C(4611685811427387904));
  EXPECT_EQ(P::ToText(packed), "-4611686225427387904");
  EXPECT_EQ(P::UtcTicks(packed), -P::OffsetTicks(Offset("+05:45")));
  EXPECT_EQ(P::ToLocalTicks(packed, P::OffsetTicks(Offset("+05:45"))), 0);
}

TEST_F(PackedDateTimeTest, RoundTripsAcrossOffsets) {
  const char* offsets[] = {"-12:00", "-03:30", "+00:00", "+05:45", "+14:00"};
  // The ends of the range matter most. Early local times go below tick 0 at positive offsets, and
  // kMaxTicks at -12:00 goes above the maximum; that value still lies below 2^62 and must not be
  // taken for a wrapped one.
  const int64_t locals[] = {
      0,                                   // 0001-01-01 00:00:00
      LocalTicks("0001-01-01T13:59:59"),   // still wraps at +14:00
      LocalTicks("0001-01-02T00:00:00"),
      LocalTicks("1969-12-31T23:59:59") + 1234567,
      LocalTicks("2024-03-10T12:34:56") + 1,
      P::kMaxTicks,                        // 9999-12-31 23:59:59.9999999
  };
  for (const char* offsetText : offsets) {
    const int64_t offset = P::OffsetTicks(Offset(offsetText));
    for (int64_t local : locals) {
      SCOPED_TRACE(std::string(offsetText) + " local ticks " + std::to_string(local));
      const int64_t packed = P::PackLocal(local, offset);
      EXPECT_EQ(P::KindOf(packed), P::Kind::Local);
      const std::string text = P::ToText(packed);
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(text[0], '-');
      int64_t parsed = 0;
      ASSERT_TRUE(P::FromText(text, &parsed));
      EXPECT_EQ(parsed, packed);
      EXPECT_EQ(P::UtcTicks(parsed), local - offset);
      EXPECT_EQ(P::ToLocalTicks(parsed, offset), local);
    }
  }
}

TEST_F(PackedDateTimeTest, DecodesWithTheOffsetInForceNow) {
  const int64_t local = LocalTicks("2024-03-10T12:34:56");
  const int64_t packed = P::PackLocal(local, P::OffsetTicks(Offset("+05:45")));
  // The player flew to -03:30 since the stamp: the same instant reads 9 h 15 min earlier.
  engine::Clock::SetFixed(0, Offset("-03:30"));
  // 12:34:56 at +05:45 is 06:49:56 UTC, which reads as 03:19:56 at -03:30.
  EXPECT_EQ(P::ToLocalTicks(packed), local - P::OffsetTicks(9 * 3600 + 15 * 60));
}

TEST_F(PackedDateTimeTest, OtherKindsDecode) {
  const int64_t ticks = LocalTicks("2024-03-10T06:49:56");
  const int64_t offset = P::OffsetTicks(3600);
  // Bit 62 alone marks UTC, and such a value is shifted by the offset when decoded. With neither
  // bit set the kind is unspecified, and the ticks come back unshifted.
  const int64_t utcKind = int64_t(uint64_t(ticks) | (uint64_t(1) << 62));
  EXPECT_EQ(P::KindOf(utcKind), P::Kind::Utc);
  EXPECT_EQ(P::ToLocalTicks(utcKind, offset), ticks + offset);
  EXPECT_EQ(P::KindOf(ticks), P::Kind::Unspecified);
  EXPECT_EQ(P::ToLocalTicks(ticks, offset), ticks);
}

TEST_F(PackedDateTimeTest, UnixMicrosConversion) {
  EXPECT_EQ(P::TicksFromUnixMicros(0), INT64_C(621355968000000000));
  EXPECT_EQ(P::UnixMicrosFromTicks(P::kUnixEpochTicks), 0);
  // Sub-microsecond ticks round toward the earlier microsecond, also before 1970.
  EXPECT_EQ(P::UnixMicrosFromTicks(P::kUnixEpochTicks - 1), -1);
  // 19 ticks are 1.9 microseconds and give 1. One tick before the epoch gives -1, where plain
  // integer division would cut it to 0.
  EXPECT_EQ(P::UnixMicrosFromTicks(P::kUnixEpochTicks + 19), 1);
  for (int64_t micros : {INT64_C(-62135596800000000), INT64_C(-1), INT64_C(1710053396123456)})
    EXPECT_EQ(P::UnixMicrosFromTicks(P::TicksFromUnixMicros(micros)), micros);
}

TEST_F(PackedDateTimeTest, FromTextIsStrict) {
  const char* bad[] = {"", "-", "+5", " 5", "5 ", "12a", "0x10", "99999999999999999999",
                       "-9223372036854775809"};
  for (const char* text : bad) {
    // The 77 shows that a failed parse leaves the output variable alone.
    int64_t v = 77;
    EXPECT_FALSE(P::FromText(text, &v)) << '"' << text << '"';
    EXPECT_EQ(v, 77);
  }
  int64_t v = 0;
  // The lowest int64_t has no positive counterpart, so a parser that read the digits first and
  // negated afterwards would overflow here. One lower, in the list above, must be refused.
  ASSERT_TRUE(P::FromText("-9223372036854775808", &v));
  EXPECT_EQ(v, INT64_MIN);
}

}  // namespace
