#pragma once
// The device clock: wall time in UTC and the local UTC offset. Game logic reads time only from
// here, so tests and the driver can set it.
#include <cstdint>
#include <string>

namespace engine {

class Clock {
 public:
  // Microseconds since 1970-01-01T00:00:00Z.
  static int64_t NowUtcMicros();
  // Local time minus UTC, in seconds, as in force now.
  static int32_t UtcOffsetSeconds();
  // Local wall time in microseconds since 1970-01-01 (UTC micros + offset).
  static int64_t NowLocalMicros() { return NowUtcMicros() + int64_t(UtcOffsetSeconds()) * 1000000; }

  // Freeze the clock at a fixed instant and offset (tests, the headless driver).
  static void SetFixed(int64_t utcMicros, int32_t utcOffsetSeconds);
  // Moves the fixed clock. False, and no change, when the clock is not fixed, the step is not
  // finite or the local time would leave [kMinLocalMicros, kMaxLocalMicros].
  static bool Advance(double seconds);
  static void SetOffset(int32_t utcOffsetSeconds);  // fixed clock only
  // Back to the operating system's clock and time zone.
  static void UseSystem();
  static bool IsFixed();

  // The local times this clock can show: 0001-01-01T00:00:00 to 9999-12-31T23:59:59.999999,
  // which is also what a save's date-time stamp can hold.
  static constexpr int64_t kMinLocalMicros = -62135596800000000;
  static constexpr int64_t kMaxLocalMicros = 253402300799999999;

  // "YYYY-MM-DDTHH:MM:SS" (local wall time) <-> micros since 1970 of that wall time. False for a
  // date or time that does not exist (2023-02-29, 2024-04-31, 24:00:00).
  static bool ParseLocal(const std::string& text, int64_t* localMicros);
  static std::string FormatLocal(int64_t localMicros);
  // "+HH:MM" / "-HH:MM".
  static bool ParseOffset(const std::string& text, int32_t* seconds);
};

}  // namespace engine
