/*
 * Converts between wall-clock time, UTC ticks, Unix microseconds and the packed 64-bit stamp.
 * PackLocalNow reads engine::Clock, turns microseconds into ticks and hands them to PackLocal,
 * which removes the offset and tags the kind; ToLocalTicks goes the other way through KindOf and
 * UtcTicks. No state is kept, so the calls need no order.
 */
#include "core/PackedDateTime.h"

#include <charconv>

#include "engine/Clock.h"

namespace {
constexpr uint64_t kLocalKindBit = uint64_t(1) << 63;
}

int64_t PackedDateTime::PackLocal(int64_t localTicks, int64_t offsetTicks) {
  int64_t utc = localTicks - offsetTicks;
  // With localTicks 0 and an offset of +1 h, utc is -36000000000; adding 2^62 fits it into the low
  // 62 bits, and UtcTicks subtracts it again.
  if (utc < 0) utc += kTicksCeiling;
  return int64_t((uint64_t(utc) & kTicksMask) | kLocalKindBit);
}

int64_t PackedDateTime::PackLocalNow() {
  const int64_t local = TicksFromUnixMicros(engine::Clock::NowLocalMicros());
  return PackLocal(local, OffsetTicks(engine::Clock::UtcOffsetSeconds()));
}

PackedDateTime::Kind PackedDateTime::KindOf(int64_t packed) {
  // The shift is unsigned so that a set bit 63 is not copied downward and the result stays within
  // 0 to 3.
  return Kind(uint64_t(packed) >> 62);
}

int64_t PackedDateTime::UtcTicks(int64_t packed) {
  int64_t ticks = int64_t(uint64_t(packed) & kTicksMask);
  const Kind kind = KindOf(packed);
  // Only local-kind values are ever wrapped, and only by less than a day (offsets are < 15 h).
  if ((kind == Kind::Local || kind == Kind::LocalAmbiguous) && ticks > kTicksCeiling - kTicksPerDay)
    ticks -= kTicksCeiling;
  return ticks;
}

int64_t PackedDateTime::ToLocalTicks(int64_t packed, int64_t offsetTicks) {
  if (KindOf(packed) == Kind::Unspecified) return UtcTicks(packed);
  return UtcTicks(packed) + offsetTicks;
}

int64_t PackedDateTime::ToLocalTicks(int64_t packed) {
  return ToLocalTicks(packed, OffsetTicks(engine::Clock::UtcOffsetSeconds()));
}

int64_t PackedDateTime::TicksFromUnixMicros(int64_t unixMicros) {
  return unixMicros * kTicksPerMicrosecond + kUnixEpochTicks;
}

int64_t PackedDateTime::UnixMicrosFromTicks(int64_t ticks) {
  const int64_t d = ticks - kUnixEpochTicks;
  int64_t q = d / kTicksPerMicrosecond;
  // Division truncates toward zero: d = -15 gives q = -1 with remainder -5, so q drops to -2.
  if (d % kTicksPerMicrosecond < 0) --q;
  return q;
}

std::string PackedDateTime::ToText(int64_t packed) { return std::to_string(packed); }

bool PackedDateTime::FromText(const std::string& text, int64_t* packed) {
  const char* first = text.data();
  const char* last = first + text.size();
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  // Comparing end with last refuses trailing characters, as in "12x"; a number too large for
  // int64_t sets ec.
  if (ec != std::errc() || end != last || text.empty()) return false;
  *packed = v;
  return true;
}
