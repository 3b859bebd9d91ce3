#pragma once
// The packed date-time value stored under "OFFTIME": a signed 64-bit integer whose two top bits
// are the kind of time and whose low 62 bits are an instant in ticks of 100 ns since
// 0001-01-01 00:00:00. The game always writes local kind (bit 63 set, bit 62 clear) holding the
// instant in UTC: local ticks minus the UTC offset, plus 2^62 when that falls before year 1.
// Bit 63 makes every stored stamp a negative number, so its text starts with "-". Saves written
// by earlier versions depend on this exact layout; do not change it.
#include <cstdint>
#include <string>

struct PackedDateTime {
  static constexpr int64_t kTicksPerMicrosecond = 10;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
  // 1970-01-01 00:00:00 in ticks.
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;
  // 9999-12-31 23:59:59.9999999, the last representable instant.
  static constexpr int64_t kMaxTicks = 3155378975999999999;
  // Instants that fell below year 1 after removing the offset are stored with this added.
  static constexpr int64_t kTicksCeiling = int64_t(1) << 62;
  static constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;

  enum class Kind { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

  // Packs a local wall time given as ticks, with its UTC offset in ticks.
  static int64_t PackLocal(int64_t localTicks, int64_t offsetTicks);
  // The device clock's local time now (engine::Clock), packed.
  static int64_t PackLocalNow();

  static Kind KindOf(int64_t packed);
  // The instant in UTC ticks; a local-kind value that wrapped below year 1 comes back negative.
  static int64_t UtcTicks(int64_t packed);
  // Back to local wall-time ticks using the given offset, or the device's offset in force now.
  // UTC-kind values get the offset too; unspecified-kind values are taken as local already.
  static int64_t ToLocalTicks(int64_t packed, int64_t offsetTicks);
  static int64_t ToLocalTicks(int64_t packed);

  static int64_t OffsetTicks(int32_t offsetSeconds) { return int64_t(offsetSeconds) * kTicksPerSecond; }
  static int64_t TicksFromUnixMicros(int64_t unixMicros);
  // Rounds toward the earlier microsecond.
  static int64_t UnixMicrosFromTicks(int64_t ticks);

  // Signed decimal text, the stored form.
  static std::string ToText(int64_t packed);
  // Strict parse of that text (optional "-" then digits, nothing else); false leaves *packed alone.
  static bool FromText(const std::string& text, int64_t* packed);
};
