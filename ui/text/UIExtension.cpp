/*
 * Text helpers that escape reserved characters, convert dates between two fixed layouts, group
 * digits, build flat JSON objects and strip Vietnamese accents. The date functions share strict
 * fixed-width parsers followed by a calendar check, and on failure log an error and hand the input
 * back. The accent functions share one folding table, built from VietnameseSigns on first use;
 * ToPrint first drops combining marks and then folds through RemoveSign4VietnameseString.
 */
#include "ui/text/UIExtension.h"

#include <cstdio>
#include <map>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "ui/text/Utf8.h"

// Row 0 lists the plain letters; each later row holds the accented forms of the letter at its own
// index minus one, so row 3 folds to row 0's letter 2, 'e'. Adding or moving a row means changing
// row 0 to match.
const std::array<const char*, 15> UIExtension::VietnameseSigns = {
    "aAeEoOuUiIdDyY",
    "áàạảãâấầậẩẫăắằặẳẵ",
    "ÁÀẠẢÃÂẤẦẬẨẪĂẮẰẶẲẴ",
    "éèẹẻẽêếềệểễ",
    "ÉÈẸẺẼÊẾỀỆỂỄ",
    "óòọỏõôốồộổỗơớờợởỡ",
    "ÓÒỌỎÕÔỐỒỘỔỖƠỚỜỢỞỠ",
    "úùụủũưứừựửữ",
    "ÚÙỤỦŨƯỨỪỰỬỮ",
    "íìịỉĩ",
    "ÍÌỊỈĨ",
    "đ",
    "Đ",
    "ýỳỵỷỹ",
    "ÝỲỴỶỸ",
};

namespace {

// '%' is in the set so that a percent sign in the input cannot be confused with the start of an
// escape.
bool IsReserved(char c) {
  switch (c) {
    case '%': case '!': case '#': case ' ': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case '-': case '/': case ':': case ';': case '=': case '?':
    case '@': case '[': case ']':
      return true;
    default:
      return false;
  }
}

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlankChar(s[b])) ++b;
  while (e > b && IsBlankChar(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// An empty string counts as blank.
bool IsBlank(std::string_view s) {
  for (char c : s)
    if (!IsBlankChar(c)) return false;
  return true;
}

// Exactly `n` ASCII digits at `pos`.
bool Digits(std::string_view s, std::size_t pos, std::size_t n, int* out) {
  // Checked before any character is read. The output is written only when all the digits are good,
  // so a failed call leaves it alone.
  if (pos + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = v;
  return true;
}

// The defaults matter: ParseShort fills only the date, so the time stays at midnight and passes
// Valid.
struct Civil {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Checks the calendar through the engine's own clock rules (month lengths, leap years).
bool Valid(const Civil& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  int64_t micros = 0;
  // The year is tested separately because four digits can also spell 0000.
  return c.year >= 1 && engine::Clock::ParseLocal(buf, &micros);
}

// "yyyy-MM-ddTHH:mm:ss", every field exactly as wide as the pattern says.
bool ParseLong(std::string_view s, Civil* c, std::string* why) {
  // The length test comes first, so the fixed indexes after it stay inside the string.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' ||
      !Digits(s, 0, 4, &c->year) || !Digits(s, 5, 2, &c->month) || !Digits(s, 8, 2, &c->day) ||
      !Digits(s, 11, 2, &c->hour) || !Digits(s, 14, 2, &c->minute) || !Digits(s, 17, 2, &c->second)) {
    *why = "String was not recognized as a valid DateTime.";
    return false;
  }
  // The layout is right but the date may not exist: 2024-02-30 gets this far and fails here with
  // the range message.
  if (!Valid(*c)) {
    *why = "The DateTime represented by the string is out of range.";
    return false;
  }
  return true;
}

// "dd/MM/yyyy".
bool ParseShort(std::string_view s, Civil* c, std::string* why) {
  if (s.size() != 10 || s[2] != '/' || s[5] != '/' || !Digits(s, 0, 2, &c->day) || !Digits(s, 3, 2, &c->month) ||
      !Digits(s, 6, 4, &c->year)) {
    *why = "String was not recognized as a valid DateTime.";
    return false;
  }
  if (!Valid(*c)) {
    *why = "The DateTime represented by the string is out of range.";
    return false;
  }
  return true;
}

const std::map<char32_t, char32_t>& FoldTable() {
  static const std::map<char32_t, char32_t> table = [] {
    std::map<char32_t, char32_t> t;
    std::u32string plain;
    // Read unit by unit, since the accented rows take several bytes per letter in UTF-8 and cannot
    // be indexed by byte.
    const std::string_view row0 = UIExtension::VietnameseSigns[0];
    for (std::size_t i = 0; i < row0.size();) {
      const ui::utf8::Unit u = ui::utf8::Read(row0, i);
      plain += u.codePoint;
      i += u.length;
    }
    for (std::size_t row = 1; row < UIExtension::VietnameseSigns.size(); ++row) {
      const std::string_view letters = UIExtension::VietnameseSigns[row];
      for (std::size_t i = 0; i < letters.size();) {
        const ui::utf8::Unit u = ui::utf8::Read(letters, i);
        // Maps each accented letter to its plain one; row - 1 skips row 0, which holds the
        // targets.
        t[u.codePoint] = plain[row - 1];
        i += u.length;
      }
    }
    return t;
  }();
  return table;
}

// The marks a decomposed Vietnamese letter carries after its base letter, and the spacing
// circumflex some keyboards type instead.
bool IsVietnameseMark(char32_t cp) {
  switch (cp) {
    case 0x0300:  // grave
    case 0x0301:  // acute
    case 0x0302:  // circumflex
    case 0x0303:  // tilde
    case 0x0306:  // breve
    case 0x0309:  // hook above
    case 0x031B:  // horn
    case 0x0323:  // dot below
    case 0x02C6:  // modifier circumflex
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string UIExtension::EncodeString(std::string_view input) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(input.size());
  for (char c : input) {
    if (IsReserved(c)) {
      const auto b = static_cast<unsigned char>(c);
      out += '%';
      // The high four bits come first, then the low four: a space, 0x20, becomes %20 and '/',
      // 0x2F, becomes %2F. Unlisted bytes, including those of UTF-8 letters, are copied unchanged.
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::string UIExtension::DateTimeToDate(std::string_view input, int indexDebug) {
  // Blank input is treated as no date and gives an empty string without an error.
  if (IsBlank(input)) return "";
  Civil c;
  std::string why;
  if (!ParseLong(input, &c, &why)) {
    engine::Log::Error(std::string(input) + "index:" + std::to_string(indexDebug) + "___" + why);
    return std::string(input);
  }
  char buf[16];
  // 2024-03-05T10:20:30 becomes 05/03/2024; the time is checked but dropped.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
  return buf;
}

// Turns 05/03/2024, day first, into 2024-03-05T00:00:00. Blank input has no special case here: it
// is logged and returned as it came.
std::string UIExtension::BadDateToGoodDate(std::string_view input) {
  Civil c;
  std::string why;
  if (!ParseShort(input, &c, &why)) {
    engine::Log::Error("___" + why);
    return std::string(input);
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT00:00:00", c.year, c.month, c.day);
  return buf;
}

std::string UIExtension::DateTimeToString(int64_t localMicros) {
  if (localMicros < engine::Clock::kMinLocalMicros || localMicros > engine::Clock::kMaxLocalMicros) {
    engine::Log::Error("DateTimeToString: the date-time is outside years 1 to 9999");
    return "";
  }
  return engine::Clock::FormatLocal(localMicros);
}

std::string UIExtension::IntoNumberText(int64_t input) {
  // Zero gives an empty string, not "0".
  if (input == 0) return "";
  // Work on the magnitude as unsigned so the most negative value has one too.
  const bool negative = input < 0;
  uint64_t v = negative ? uint64_t(0) - uint64_t(input) : uint64_t(input);
  std::string digits = std::to_string(v);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: 1234567 has 6
    // left at index 1 and 3 left at index 4, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// Reads the list as key, value, key, value. A pair with a missing or blank value is logged and
// skipped, while a missing key or an odd count discards the whole result. So "a", " 1 ", "b", ""
// yields {"a":"1"}.
std::optional<std::string> UIExtension::toJSON(const std::vector<std::optional<std::string>>& input) {
  std::string out = "{";
  bool first = true;
  for (std::size_t i = 0; i < input.size(); i += 2) {
    if (i + 1 >= input.size()) {
      engine::Log::Error("toJSON: index was outside the bounds of the array (key without a value)");
      return std::nullopt;
    }
    const std::optional<std::string>& key = input[i];
    const std::optional<std::string>& value = input[i + 1];
    // The value is tested before the key, so a pair lacking both is skipped and does not fail the
    // call.
    if (!value || IsBlank(*value)) {
      engine::Log::Error("null");
      continue;
    }
    if (!key) {
      engine::Log::Error("toJSON: a key is missing");
      return std::nullopt;
    }
    // Tracks pairs written, not the index, so skipped pairs leave no stray comma.
    if (!first) out += ',';
    first = false;
    out += '"' + Trim(*key) + "\":\"" + Trim(*value) + '"';
  }
  return out + "}";
}

std::optional<std::string> UIExtension::toJSON(const std::vector<std::string>& input) {
  return toJSON(std::vector<std::optional<std::string>>(input.begin(), input.end()));
}

std::string UIExtension::RemoveSign4VietnameseString(std::string_view str) {
  const auto& table = FoldTable();
  std::string out;
  out.reserve(str.size());
  for (std::size_t i = 0; i < str.size();) {
    const ui::utf8::Unit u = ui::utf8::Read(str, i);
    // Invalid bytes never match the table and are copied through as they are, as are combining
    // marks, which it does not hold.
    auto it = u.valid ? table.find(u.codePoint) : table.end();
    if (it != table.end())
      ui::utf8::Append(out, it->second);
    else
      out.append(str.substr(i, u.length));
    i += u.length;
  }
  return out;
}

std::string UIExtension::ToPrint(std::string_view input) {
  engine::Log::Error("Input " + std::string(input));
  // The grave, the breve and the spacing circumflex go wherever they stand; the other marks
  // only where they decorate one of the folded letters (a decomposed variant).
  const auto& table = FoldTable();
  const std::string_view plain = VietnameseSigns[0];
  std::string stripped;
  stripped.reserve(input.size());
  bool afterLetter = false;
  for (std::size_t i = 0; i < input.size();) {
    const ui::utf8::Unit u = ui::utf8::Read(input, i);
    const char32_t cp = u.valid ? u.codePoint : 0;
    const bool alwaysDropped = u.valid && (cp == 0x0300 || cp == 0x0306 || cp == 0x02C6);
    const bool mark = u.valid && IsVietnameseMark(cp);
    if (alwaysDropped || (mark && afterLetter)) {
      i += u.length;
      continue;
    }
    stripped.append(input.substr(i, u.length));
    // Marks leave the flag alone, so several marks in a row after one letter are all dropped: e,
    // circumflex, acute becomes e. A tilde after n stays, since n is not a folded letter.
    if (!mark)
      afterLetter = u.valid && ((cp < 0x80 && plain.find(char(cp)) != std::string_view::npos) || table.count(cp));
    i += u.length;
  }
  return RemoveSign4VietnameseString(stripped);
}
