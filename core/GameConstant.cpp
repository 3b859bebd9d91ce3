#include "core/GameConstant.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits the text at every separator; consecutive separators give empty pieces, which add
// nothing. Commas are dropped before the split: a piece with one in it is read without it.
template <typename T, typename ParseFn>
std::vector<T> ParseColumn(std::string_view text, ParseFn parse, std::string* unreadable) {
  if (unreadable) unreadable->clear();
  std::vector<T> out;
  std::string joined;  // the last piece that held a comma, without it
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    bool comma = false;
    for (; end < text.size() && !IsSeparator(text[end]); ++end) comma = comma || text[end] == ',';
    std::string_view piece = text.substr(start, end - start);
    if (comma) {
      joined.clear();
      for (char c : piece)
        if (c != ',') joined += c;
      piece = joined;
    }
    T value{};
    if (parse(piece, &value)) out.push_back(value);
    else if (unreadable && unreadable->empty() && !piece.empty()) *unreadable = piece;
    start = end + 1;
  }
  return out;
}

template <typename T>
bool ParseWhole(std::string_view piece, T* out) {
  // from_chars takes a '-' for signed types only and never a '+', which is the rule we want.
  if (piece.empty()) return false;
  const char* end = piece.data() + piece.size();
  const auto [ptr, ec] = std::from_chars(piece.data(), end, *out);
  return ec == std::errc() && ptr == end;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Accepts [-] digits [. digits] [(e|E) [+|-] digits] with at least one mantissa digit, so strtof
// never sees hex, "inf", "nan" or white space.
bool IsPlainDecimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

// The usual designer decimal, read exactly without strtof (slow, in a web page most of all): at
// most 2^24 in its digits and scaled by at most 10^10 either way, both operands of the one float
// multiplication or division are exact, so its result is the correctly rounded float, as
// strtof's is. False for anything else, which the full read below takes.
bool QuickFloat(std::string_view s, float* out) {
  static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                     1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  constexpr uint32_t kExact = uint32_t(1) << 24;
  std::size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (negative) ++i;
  uint32_t m = 0;
  int scale = 0;  // the value is m * 10^scale
  std::size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
    m = m * 10 + static_cast<uint32_t>(s[i] - '0');
    if (m > kExact) return false;
  }
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits, --scale) {
      m = m * 10 + static_cast<uint32_t>(s[i] - '0');
      if (m > kExact) return false;
    }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool down = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) down = s[i++] == '-';
    if (i == s.size()) return false;
    int e = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      e = e * 10 + (s[i] - '0');
      if (e > 99) return false;
    }
    scale += down ? -e : e;
  }
  if (i != s.size() || scale < -10 || scale > 10) return false;
  const float v = scale < 0 ? static_cast<float>(m) / kPow10[-scale] : static_cast<float>(m) * kPow10[scale];
  *out = negative ? -v : v;
  return true;
}

bool ParseFloat(std::string_view piece, float* out) {
  if (QuickFloat(piece, out)) return true;
  if (!IsPlainDecimal(piece)) return false;
  // strtof reads the locale's decimal point; hand it that character in place of '.'.
  std::string buf(piece);
  const char point = std::localeconv()->decimal_point[0];
  if (point != '.')
    for (char& c : buf)
      if (c == '.') c = point;
  errno = 0;
  char* end = nullptr;
  const float v = std::strtof(buf.c_str(), &end);
  if (end != buf.c_str() + buf.size()) return false;
  if (errno == ERANGE && std::isinf(v)) return false;  // too large for a float
  *out = v;  // an underflow reads as zero or a tiny value, like any other small number
  return true;
}

}  // namespace

const char* GameConstant::UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::LIFT: return "LIFT";
    case UpgradeType::EARN: return "EARN";
    case UpgradeType::OFFBONUS: return "OFFBONUS";
  }
  return "UNKNOWN";
}

std::string GameConstant::ConvertIntToString(uint64_t n) {
  struct Band {
    uint64_t upTo;
    uint64_t divisor;
    const char* suffix;
  };
  static constexpr Band kBands[] = {
      {10'000ULL, 1ULL, ""},
      {10'000'000ULL, 1'000ULL, "K"},
      {10'000'000'000ULL, 1'000'000ULL, "M"},
      {10'000'000'000'000ULL, 1'000'000'000ULL, "B"},
      {10'000'000'000'000'000ULL, 1'000'000'000'000ULL, "KB"},
      {10'000'000'000'000'000'000ULL, 1'000'000'000'000'000ULL, "MB"},
  };
  for (const Band& band : kBands)
    if (n <= band.upTo) return std::to_string(n / band.divisor) + band.suffix;
  return std::to_string(n / 1'000'000'000'000'000'000ULL) + "BB";
}

std::vector<int> GameConstant::stringToIntArray(std::string_view text, std::string* unreadable) {
  return ParseColumn<int>(text, ParseWhole<int>, unreadable);
}

std::vector<float> GameConstant::stringToFloatArray(std::string_view text,
                                                    std::string* unreadable) {
  return ParseColumn<float>(text, ParseFloat, unreadable);
}

std::vector<uint64_t> GameConstant::stringToUlongArray(std::string_view text,
                                                       std::string* unreadable) {
  return ParseColumn<uint64_t>(text, ParseWhole<uint64_t>, unreadable);
}
