#include "core/GameConstant.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits the comma-free text at every separator; consecutive separators give empty pieces,
// which add nothing.
template <typename T, typename ParseFn>
std::vector<T> ParseColumn(std::string_view text, ParseFn parse, std::string* unreadable) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ',') clean += c;
  if (unreadable) unreadable->clear();
  std::vector<T> out;
  std::size_t start = 0;
  while (start <= clean.size()) {
    std::size_t end = start;
    while (end < clean.size() && !IsSeparator(clean[end])) ++end;
    const std::string_view piece = std::string_view(clean).substr(start, end - start);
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

bool ParseFloat(std::string_view piece, float* out) {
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
