/*
 * Supplies wall time either from the system or from a frozen instant and offset, and converts
 * local times to and from text. The clock's state is one shared record: SetFixed fills it, Advance
 * and SetOffset change it only while it is fixed, and UseSystem drops the flag. Text conversion
 * goes through day counts since 1970, worked out by a pair of calendar functions that undo each
 * other.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

struct ClockState {
  bool fixed = false;
  int64_t utcMicros = 0;
  int32_t offset = 0;
};

ClockState& State() {
  static ClockState s;
  return s;
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // falls last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Day of that year, from 0: 1 April has month number 1, and (153 + 2) / 5 gives 31, the length
  // of March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  // Integer division truncates toward zero, so a negative z is shifted first to round down, which
  // keeps doe within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = int64_t(yoe) + era * 400 + (*m <= 2);
}

unsigned DaysInMonth(int64_t y, unsigned m) {
  static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

constexpr int64_t kMicrosPerDay = int64_t(86400) * 1000000;

}  // namespace

static_assert(Clock::kMinLocalMicros == DaysFromCivil(1, 1, 1) * kMicrosPerDay);
static_assert(Clock::kMaxLocalMicros == DaysFromCivil(10000, 1, 1) * kMicrosPerDay - 1);

int64_t Clock::NowUtcMicros() {
  if (State().fixed) return State().utcMicros;
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t Clock::UtcOffsetSeconds() {
  if (State().fixed) return State().offset;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return int32_t(local.tm_gmtoff);
}

void Clock::SetFixed(int64_t utcMicros, int32_t utcOffsetSeconds) {
  State() = {true, utcMicros, utcOffsetSeconds};
}

bool Clock::Advance(double seconds) {
  ClockState& st = State();
  if (!st.fixed || !std::isfinite(seconds)) return false;
  // Steps longer than the whole range are refused before they are converted, so the
  // conversion below stays within int64.
  constexpr double kRangeSeconds = 3.2e11;  // years 1 to 9999 are 3.16e11 s
  if (std::fabs(seconds) > kRangeSeconds) return false;
  const int64_t step = std::llround(seconds * 1e6);  // 1.001 s is 1001000 us, not 1000999
  // The limits are on local time, so the offset goes in before the check.
  const int64_t local = st.utcMicros + int64_t(st.offset) * 1000000 + step;
  if (local < kMinLocalMicros || local > kMaxLocalMicros) return false;
  st.utcMicros += step;
  return true;
}

void Clock::SetOffset(int32_t utcOffsetSeconds) {
  if (State().fixed) State().offset = utcOffsetSeconds;
}

void Clock::UseSystem() { State().fixed = false; }
bool Clock::IsFixed() { return State().fixed; }

bool Clock::ParseLocal(const std::string& text, int64_t* localMicros) {
  int y, mo, d, h, mi, s;
  char tail;
  // The seventh conversion catches trailing text: a final Z makes the count 7 and the parse fails.
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  // The month is checked before DaysInMonth, which uses it as an array index.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || unsigned(d) > DaysInMonth(y, unsigned(mo)) ||
      h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  const int64_t days = DaysFromCivil(y, unsigned(mo), unsigned(d));
  *localMicros = ((days * 24 + h) * 60 + mi) * 60 * int64_t(1000000) + int64_t(s) * 1000000;
  return true;
}

std::string Clock::FormatLocal(int64_t localMicros) {
  // Rounds down before 1970: -1 microsecond becomes second -1, day -1 and remainder 86399, printed
  // as 1969-12-31T23:59:59.
  int64_t secs = localMicros >= 0 ? localMicros / 1000000 : (localMicros - 999999) / 1000000;
  int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  int64_t rem = secs - days * 86400;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, &y, &m, &d);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d", (long long)y, m, d,
                int(rem / 3600), int(rem / 60 % 60), int(rem % 60));
  return buf;
}

bool Clock::ParseOffset(const std::string& text, int32_t* seconds) {
  int h, m;
  char sign, tail;
  // The sign is read apart from the hours, so -00:30 keeps it and gives -1800.
  if (std::sscanf(text.c_str(), "%c%d:%d%c", &sign, &h, &m, &tail) != 3) return false;
  if ((sign != '+' && sign != '-') || h < 0 || h > 14 || m < 0 || m > 59) return false;
  *seconds = (sign == '-' ? -1 : 1) * (h * 3600 + m * 60);
  return true;
}

}  // namespace engine
