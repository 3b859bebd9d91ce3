/*
 * Converts four content assets between JSON text and structs. Read tries a one-pass scan first and
 * falls back to a parse with the JSON library, and it is the fallback that writes error messages.
 * For the three assets with lists, the fallback also notes which values it used and stores the
 * rest as text in keptJson, which Write merges back so that unknown members survive a round trip.
 * Each reader fills a local asset and assigns it at the end, so a failed read leaves the caller's
 * asset as it was. The two paths must accept the same values, so a change to a member belongs in
 * both and in Write.
 */
#include "core/ContentJson.h"

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/GameConstant.h"

namespace {

// Ordered, so that the members the game does not know can be written back where they stood.
using json = nlohmann::ordered_json;

// ---- reading ----

// Records only the first syntax error, to explain why a document did not parse.
struct SyntaxErrorSax : json::json_sax_t {
  // Stays empty unless parse_error runs, and ParseDocument then falls back to a general wording.
  std::string message;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // Returning false stops the parse, so a later error cannot overwrite the first. The other
  // handlers return true to keep going and store nothing.
  bool parse_error(std::size_t, const std::string&, const json::exception& ex) override {
    message = ex.what();
    return false;
  }
};

// Parses without exceptions: the web build cannot catch them.
bool ParseDocument(std::string_view text, json* out, std::string* error) {
  *out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error comes back as a discarded value without a reason. The text
  // is therefore parsed a second time through the handler above, a cost paid by broken documents
  // alone.
  if (out->is_discarded()) {
    SyntaxErrorSax sax;
    json::sax_parse(text.begin(), text.end(), &sax);
    const std::string why = sax.message.empty() ? std::string("syntax error") : sax.message;
    *error = "not valid JSON (" + why + ")";
    return false;
  }
  // The members are looked up by name from here on, so an array or a bare value at the top is
  // refused with its own message instead of a misleading missing member.
  if (!out->is_object()) {
    *error = "the top level must be a JSON object";
    return false;
  }
  return true;
}

// Typed member access that names the place of the first problem in *error.
class Reader {
 public:
  // The string is borrowed and must outlive the reader. It is written on failure and otherwise
  // left alone.
  explicit Reader(std::string* error) : error_(error) {}

  // Returns false in every case so that callers can report and return in one statement. A place
  // and a problem join as: listItem[2]: member "Cost" is missing. An empty place means the top
  // level.
  bool Fail(const std::string& where, const std::string& what) {
    *error_ = where.empty() ? what : where + ": " + what;
    return false;
  }

  // Returns null after reporting a missing member. A found value is marked as read by its address,
  // before its type is checked, so the document must be neither changed nor moved while this
  // reader is in use.
  const json* Member(const json& obj, const std::string& where, const char* name) {
    const auto it = obj.find(name);
    if (it == obj.end()) {
      Fail(where, std::string("member \"") + name + "\" is missing");
      return nullptr;
    }
    read_.insert(&*it);
    return &*it;
  }

  bool Wrong(const std::string& where, const char* name, const char* what) {
    return Fail(where, std::string("member \"") + name + "\" must be " + what);
  }

  bool String(const json& obj, const std::string& where, const char* name, std::string* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    if (!v->is_string()) return Wrong(where, name, "a string");
    *out = v->get<std::string>();
    return true;
  }

  bool Bool(const json& obj, const std::string& where, const char* name, bool* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    if (!v->is_boolean()) return Wrong(where, name, "true or false");
    *out = v->get<bool>();
    return true;
  }

  bool Int(const json& obj, const std::string& where, const char* name, int* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    // The library keeps non-negative integers as unsigned. They are compared in 64 bits before the
    // cast, so 2147483648 is refused rather than wrapped.
    if (v->is_number_unsigned()) {
      if (v->get<uint64_t>() > static_cast<uint64_t>(kMax)) return Wrong(where, name, "an int");
      *out = static_cast<int>(v->get<uint64_t>());
      return true;
    }
    // Negative integers and floating-point numbers are left here. A value written as 3.0 is
    // floating point to the library and is refused even though it is whole.
    if (!v->is_number_integer()) return Wrong(where, name, "a whole number");
    const int64_t i = v->get<int64_t>();
    if (i < kMin || i > kMax) return Wrong(where, name, "an int");
    *out = static_cast<int>(i);
    return true;
  }

  bool Float(const json& obj, const std::string& where, const char* name, float* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    if (!v->is_number()) return Wrong(where, name, "a number");
    const double d = v->get<double>();
    // The comparison is negated so that NaN fails as well. A number such as 1e39 is a valid double
    // but too large for a float, and is refused before the cast.
    if (!(std::fabs(d) <= FLT_MAX)) return Wrong(where, name, "a number within float range");
    *out = static_cast<float>(d);
    return true;
  }

  bool U64(const json& obj, const std::string& where, const char* name, uint64_t* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    // The value travels as a string, so all 64 bits survive; a double is exact for every integer
    // only up to 2^53.
    if (!v->is_string()) return Wrong(where, name, "a decimal string such as \"1500\"");
    const std::string& s = v->get_ref<const std::string&>();
    const char* end = s.data() + s.size();
    uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // from_chars stops quietly at the first character that is not a digit, so "15x" would pass as
    // 15 without the test against end. Too many digits show up in ec, and a sign is not accepted
    // for an unsigned type.
    if (s.empty() || ec != std::errc() || ptr != end)
      return Wrong(where, name, "a decimal string of digits that fits 64 bits");
    *out = value;
    return true;
  }

  // Serves the top-level lists, hence the empty place in its messages. The pointer handed out
  // refers into the document and lasts as long as that does.
  bool Array(const json& obj, const char* name, const json** out) {
    const json* v = Member(obj, "", name);
    if (!v) return false;
    if (!v->is_array()) return Wrong("", name, "an array");
    *out = v;
    return true;
  }

  // Marks the record itself, not its members. KeepUnread then looks inside it, where an unmarked
  // record would be copied whole, known members included.
  bool Record(const json& rec, const std::string& where) {
    read_.insert(&rec);
    return rec.is_object() || Fail(where, "must be a JSON object");
  }

  // The JSON text of what the typed accesses did not read, in the form Merge takes back; empty
  // when they read everything.
  std::string Unread(const json& doc) {
    // No accessor returns the root, so it is marked here; otherwise the entire document would
    // count as unread.
    read_.insert(&doc);
    json kept;
    // A record {"ItemId":1,"note":"x"} whose ItemId was read is kept as
    // {"ItemId":null,"note":"x"}. The null holds the member's place in the order.
    return KeepUnread(doc, &kept) ? kept.dump() : std::string();
  }

 private:
  // Copies what was not read and puts null in place of each value that was, keeping lists and
  // records that were read only for the unread members inside them (a record with none becomes
  // null). Returns whether anything was left.
  bool KeepUnread(const json& v, json* out) const {
    // An unread value is copied with everything below it, and even an unread null counts as
    // something left.
    if (!read_.count(&v)) {
      *out = v;
      return true;
    }
    bool any = false;
    if (v.is_object()) {
      *out = json::object();
      for (auto it = v.begin(); it != v.end(); ++it)
        any |= KeepUnread(it.value(), &(*out)[it.key()]);
    } else if (v.is_array()) {
      *out = json::array();
      // Each element gets an entry, null when fully read, so positions in the kept list still
      // match those of the records. Merge pairs them by index.
      for (const json& e : v) any |= KeepUnread(e, &out->emplace_back());
    }
    // Collapses a value with nothing unread to null, so a fully known list leaves one null instead
    // of a null for each record.
    if (!any) *out = nullptr;
    return any;
  }

  std::string* error_;
  // Holds addresses within the parsed document, which tell apart equal values at different places.
  std::unordered_set<const json*> read_;  // every value a typed access has read
};

// ---- the quick scan ----
//
// The shipped files, and every file Write makes, are plain: ASCII strings without escapes,
// numbers of a few digits, only the members above, each once. The quick scan reads such a text
// in one pass straight into the asset, each number to the very value the general path gives it
// (the JSON library's integer or nearest double, then the float nearest to that). At the first
// thing it cannot take that way (an escape, a long number, an unknown or repeated member, a
// fault of any kind) it gives up and the general path reads the text, with its messages and the
// members it keeps. The start of the game waits for this read, the general one is several times
// slower (a web page's strtod most of all).

// The value of a JSON number as the JSON library keeps it.
struct Number {
  // Tells which of u, i and d holds the value; the other two stay zero.
  enum Kind { kUnsigned, kInteger, kFloat } kind = kUnsigned;
  uint64_t u = 0;
  int64_t i = 0;
  double d = 0.0;
  // Integers are converted to the nearest double, so a Float member may be written as 1 as well as
  // 1.0.
  double AsDouble() const {
    return kind == kUnsigned ? static_cast<double>(u) : kind == kInteger ? static_cast<double>(i) : d;
  }
};

// A cursor over text it does not own. A failed call may leave the cursor in the middle of a value,
// so the whole scan has to be dropped at the first false.
class Scan {
 public:
  explicit Scan(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // White space after the last brace is accepted; anything else makes the caller give up.
  bool AtEnd() {
    Space();
    return p_ == end_;
  }

  // { member(key) , ... }: member reads the value after the colon, false to give up.
  template <class Member>
  bool Object(Member member) {
    // Take moves on only when the character matches, so the empty form can be tested first and the
    // loop may then expect at least one member. A comma must be followed by another key, which
    // refuses a trailing comma.
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string_view key;
      // The order matters: the callback starts reading just after the colon and must consume
      // exactly one value. An unknown key returns false, which ends the scan.
      if (!String(&key) || !Take(':') || !member(key)) return false;
    } while (Take(','));
    return Take('}');
  }

  template <class Element>
  bool Array(Element element) {
    // The callback consumes one element and stores it itself. As with objects, a trailing comma
    // fails because the callback finds the closing bracket instead of a value.
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      if (!element()) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Str(std::string* out) {
    std::string_view v;
    if (!String(&v)) return false;
    // Copies the characters, so the asset does not depend on the scanned text once the scan is
    // over.
    out->assign(v);
    return true;
  }

  bool Bool(bool* out) {
    Space();
    // Literal does not look past the word. In "truex" the word matches, and the scan then fails at
    // the next Take, which finds x where a comma or a bracket has to be.
    if (Literal("true")) *out = true;
    else if (Literal("false")) *out = false;
    else return false;
    return true;
  }

  // Reader::Float's rule: any number within float range.
  bool Float(float* out) {
    Number n;
    if (!Num(&n)) return false;
    const double d = n.AsDouble();
    // Same negated test as in Reader::Float, so both paths draw the line at the same value.
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    *out = static_cast<float>(d);
    return true;
  }

  // Reader::Int's rule: an integer of the JSON library within int range.
  bool Int(int* out) {
    Number n;
    if (!Num(&n)) return false;
    // A number with a fraction or an exponent has kind kFloat and reaches the final false, so 3.0
    // is refused here too.
    if (n.kind == Number::kUnsigned && n.u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
      *out = static_cast<int>(n.u);
      return true;
    }
    // The lower limit is enough, because Num gives this kind to numbers with a minus sign, and
    // they are at most zero.
    if (n.kind == Number::kInteger && n.i >= std::numeric_limits<int>::min()) {
      *out = static_cast<int>(n.i);
      return true;
    }
    return false;
  }

  // Reader::U64's rule: a string of decimal digits that fits.
  bool U64(uint64_t* out) {
    std::string_view v;
    if (!String(&v) || v.empty()) return false;
    const char* end = v.data() + v.size();
    // For "15x" this stores 15 before the end test fails. That does no harm, as the target belongs
    // to a local record that is thrown away with the scan.
    const auto [ptr, ec] = std::from_chars(v.data(), end, *out);
    return ec == std::errc() && ptr == end;
  }

 private:
  void Space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  // Skips white space and then consumes the character if it is there. After a mismatch the cursor
  // is at the next visible character, so callers can go on to test for a different one.
  bool Take(char c) {
    Space();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool Literal(std::string_view word) {
    // The length is compared first, so the view built for the comparison does not reach past the
    // end of the text.
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Printable ASCII only, no escape: the bytes are the string's value as they stand.
  bool String(std::string_view* out) {
    if (!Take('"')) return false;
    // White space inside the quotes belongs to the value, so from here on the bytes are walked
    // directly, without Take.
    const char* start = p_;
    for (; p_ < end_; ++p_) {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        *out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
      }
      // Control characters are invalid in JSON strings, escapes would need decoding, and bytes
      // from 0x80 up would need a UTF-8 check. All three are left to the library.
      if (c < 0x20 || c == '\\' || c >= 0x80) return false;
    }
    // The text ended before the closing quote.
    return false;
  }

  // A JSON number (-? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?) whose value comes out
  // exact: an integer that fits 64 bits, or a decimal of at most 2^53 in its digits scaled by at
  // most 10^22 either way. Both operands of the one multiplication or division are then exact
  // doubles, so its result is the correctly rounded double, as strtod's is.
  bool Num(Number* out) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr uint64_t kExact = uint64_t(1) << 53;
    Space();
    // White space is skipped before the sign but not after it, so "- 5" is refused as JSON
    // demands.
    const bool negative = p_ < end_ && *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !Digit(*p_)) return false;
    uint64_t m = 0;
    auto digit = [&](char c) {
      const uint64_t d = static_cast<uint64_t>(c - '0');
      // Tests whether m * 10 + d would overflow without computing it. With m at
      // 1844674407370955161, a 5 still fits and gives the largest 64-bit value, while a 6 makes
      // the quotient one smaller than m and is refused.
      if (m > (std::numeric_limits<uint64_t>::max() - d) / 10) return false;
      m = m * 10 + d;
      return true;
    };
    // A leading zero stands alone. In "012" the number ends after the 0, and the 1 left behind
    // fails the caller's next Take.
    if (*p_ == '0') ++p_;
    else
      for (; p_ < end_ && Digit(*p_); ++p_)
        if (!digit(*p_)) return false;
    // Fraction digits go into m as well, each lowering the scale by one. For 12.5e3, m is 125 and
    // the scale is -1 + 3 = 2, which gives 12500.
    int scale = 0;  // the value is m * 10^scale
    bool isFloat = false;
    if (p_ < end_ && *p_ == '.') {
      isFloat = true;
      ++p_;
      // JSON wants at least one digit after the point, so "1." is refused.
      if (p_ == end_ || !Digit(*p_)) return false;
      for (; p_ < end_ && Digit(*p_); ++p_) {
        if (!digit(*p_)) return false;
        --scale;
      }
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      isFloat = true;
      ++p_;
      bool down = false;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) down = *p_++ == '-';
      if (p_ == end_ || !Digit(*p_)) return false;
      int e = 0;
      for (; p_ < end_ && Digit(*p_); ++p_) {
        // Keeps the exponent far from int overflow: with e at most 1000, the next step gives at
        // most 10009. Exponents this large go to the library.
        if (e > 1000) return false;
        e = e * 10 + (*p_ - '0');
      }
      scale += down ? -e : e;
    }
    // No point and no exponent means an integer, and the sign picks the kind, as in the library.
    // Int depends on this distinction.
    if (!isFloat) {
      if (!negative) {
        *out = {Number::kUnsigned, m, 0, 0.0};
        return true;
      }
      // The magnitude must fit int64 before it is negated. The lowest int64, whose magnitude is
      // one more than that, is left to the general path.
      if (m > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
      *out = {Number::kInteger, 0, -static_cast<int64_t>(m), 0.0};
      return true;
    }
    double d = 0.0;
    // A zero skips the scale limits, because 0e99 is zero whatever the exponent. The sign is still
    // applied below, so -0.0 stays negative zero.
    if (m != 0) {
      // For 1 followed by a point and 17 zeros, m is 10^17 with scale -17. Two divisions bring it
      // to 10^15 with scale -15, inside the exact range.
      for (; m > kExact && m % 10 == 0; m /= 10) ++scale;  // trailing zeros: the same value
      if (m > kExact || scale < -22 || scale > 22) return false;
      // 0.95 becomes 95 / 100. Dividing by the exact 100 rounds once, whereas multiplying by 0.01
      // would start from a factor that is already rounded.
      d = scale < 0 ? static_cast<double>(m) / kPow10[-scale] : static_cast<double>(m) * kPow10[scale];
    }
    *out = {Number::kFloat, 0, 0, negative ? -d : d};
    return true;
  }

  // The next byte to read; it moves forward only, up to end_, which is one past the text.
  const char* p_;
  const char* end_;
};

// Each member of a record once: the bit of member n.
bool Once(unsigned* seen, int n) {
  // Each record starts with a zero mask and gives each of its members a bit number of its own. A
  // repeated member finds its bit set and makes the scan give up.
  const unsigned bit = 1u << n;
  if (*seen & bit) return false;
  *seen |= bit;
  return true;
}
// The mask with bits 0 to n - 1 set, so All(4) is 15. Comparing for equality proves that each
// expected member was there, in whatever order they came.
constexpr unsigned All(int n) { return (1u << n) - 1; }

// The quick scan of each asset: true with *out set, or false with *out unchanged. The checks
// after the scan are the general path's; a text that fails one is left to it to explain.
bool Quick(std::string_view text, ListItem* out) {
  // A new member needs three things here: a line with an unused bit number, a higher count in All,
  // and the same member in the general reader.
  Scan s(text);
  ListItem a;
  unsigned seen = 0;
  // Reads one record. The push comes after the mask test, so an incomplete record is not added;
  // the comma expression then yields true to go on.
  auto item = [&] {
    Item it;
    unsigned f = 0;
    return s.Object([&](std::string_view k) {
             if (k == "ItemId") return Once(&f, 0) && s.Int(&it.ItemId);
             if (k == "ItemName") return Once(&f, 1) && s.Str(&it.ItemName);
             if (k == "ItemSprite") return Once(&f, 2) && s.Str(&it.ItemSprite);
             if (k == "ItemPrefab") return Once(&f, 3) && s.Str(&it.ItemPrefab);
             if (k == "Cost") return Once(&f, 4) && s.U64(&it.Cost);
             if (k == "PowPerLift") return Once(&f, 5) && s.U64(&it.PowPerLift);
             if (k == "scale") return Once(&f, 6) && s.Float(&it.scale);
             return false;
           }) &&
           f == All(7) && (a.listItem.push_back(std::move(it)), true);
  };
  // Once is called before the value is read, so a repeated member is refused before it can
  // overwrite the first one.
  const bool read = s.Object([&](std::string_view k) {
    if (k == "_cost") return Once(&seen, 0) && s.Str(&a._cost);
    if (k == "_PowPerLift") return Once(&seen, 1) && s.Str(&a._PowPerLift);
    if (k == "InstanceShowInfoBoxField") return Once(&seen, 2) && s.Bool(&a.InstanceShowInfoBoxField);
    if (k == "listItem") return Once(&seen, 3) && s.Array(item);
    return false;
  });
  // The scan accepts known members alone, so there is nothing to keep and keptJson is left as a
  // new asset has it. Anything but white space after the closing brace also sends the text to the
  // general path.
  if (!read || seen != All(4) || !s.AtEnd() || a.listItem.size() < 2) return false;
  for (std::size_t i = 0; i < a.listItem.size(); ++i)
    if (a.listItem[i].ItemId != static_cast<int>(i) + 1) return false;
  *out = std::move(a);
  return true;
}

bool Quick(std::string_view text, UpgradeData* out) {
  Scan s(text);
  UpgradeData a;
  unsigned seen = 0;
  // Same pattern as the item records above: a level is added once its four members have been seen.
  auto level = [&] {
    Upgrade up;
    unsigned f = 0;
    return s.Object([&](std::string_view k) {
             if (k == "LiftSpeed") return Once(&f, 0) && s.Float(&up.LiftSpeed);
             if (k == "EarnBonus") return Once(&f, 1) && s.Float(&up.EarnBonus);
             if (k == "OfflineBonus") return Once(&f, 2) && s.Float(&up.OfflineBonus);
             if (k == "Cost") return Once(&f, 3) && s.U64(&up.Cost);
             return false;
           }) &&
           f == All(4) && (a.ListUpgrade.push_back(up), true);
  };
  const bool read = s.Object([&](std::string_view k) {
    if (k == "_liftSpeed") return Once(&seen, 0) && s.Str(&a._liftSpeed);
    if (k == "_earnBonus") return Once(&seen, 1) && s.Str(&a._earnBonus);
    if (k == "_offlineBonus") return Once(&seen, 2) && s.Str(&a._offlineBonus);
    if (k == "_Cost") return Once(&seen, 3) && s.Str(&a._Cost);
    if (k == "InstanceShowInfoBoxField") return Once(&seen, 4) && s.Bool(&a.InstanceShowInfoBoxField);
    if (k == "ListUpgrade") return Once(&seen, 5) && s.Array(level);
    return false;
  });
  // A list without levels is refused here without a reason; the general reader then meets the same
  // condition and words the message.
  if (!read || seen != All(6) || !s.AtEnd() || a.ListUpgrade.empty()) return false;
  *out = std::move(a);
  return true;
}

bool Quick(std::string_view text, ScaleData* out) {
  Scan s(text);
  ScaleData a;
  unsigned seen = 0;
  // The body variant is tested per record, before the push, so a bad one stops the scan at once
  // instead of after the whole list.
  auto step = [&] {
    Scale st;
    unsigned f = 0;
    return s.Object([&](std::string_view k) {
             if (k == "Hip") return Once(&f, 0) && s.Float(&st.Hip);
             if (k == "Head") return Once(&f, 1) && s.Float(&st.Head);
             if (k == "Data") return Once(&f, 2) && s.Int(&st.Data);
             return false;
           }) &&
           f == All(3) && ScaleData::IsBodyVariant(st.Data) && (a.ListScale.push_back(st), true);
  };
  // The type and sex numbers are not checked against any range, which matches the general reader.
  auto character = [&] {
    GenChar c;
    unsigned f = 0;
    return s.Object([&](std::string_view k) {
             if (k == "type") return Once(&f, 0) && s.Int(&c.type);
             if (k == "sex") return Once(&f, 1) && s.Int(&c.sex);
             if (k == "prefab") return Once(&f, 2) && s.Str(&c.prefab);
             return false;
           }) &&
           f == All(3) && (a.ListChar.push_back(std::move(c)), true);
  };
  const bool read = s.Object([&](std::string_view k) {
    if (k == "_hipList") return Once(&seen, 0) && s.Str(&a._hipList);
    if (k == "_headList") return Once(&seen, 1) && s.Str(&a._headList);
    if (k == "_dataList") return Once(&seen, 2) && s.Str(&a._dataList);
    if (k == "InstanceShowInfoBoxField") return Once(&seen, 3) && s.Bool(&a.InstanceShowInfoBoxField);
    if (k == "ListScale") return Once(&seen, 4) && s.Array(step);
    if (k == "ListChar") return Once(&seen, 5) && s.Array(character);
    return false;
  });
  // ListScale must have an entry, while an empty ListChar is accepted.
  if (!read || seen != All(6) || !s.AtEnd() || a.ListScale.empty()) return false;
  *out = std::move(a);
  return true;
}

// Two members and no list. An unknown member still ends the scan, although the general path will
// then ignore it.
bool Quick(std::string_view text, GameData* out) {
  Scan s(text);
  GameData a;
  unsigned seen = 0;
  const bool read = s.Object([&](std::string_view k) {
    if (k == "BaseLiftSpeed") return Once(&seen, 0) && s.Float(&a.BaseLiftSpeed);
    if (k == "PVPTime") return Once(&seen, 1) && s.Int(&a.PVPTime);
    return false;
  });
  if (!read || seen != All(2) || !s.AtEnd()) return false;
  *out = a;
  return true;
}

// The index is zero-based: the first record is listItem[0], whose ItemId is 1.
std::string At(const char* list, std::size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

// ---- writing ----

// Shortest decimal text that reads back as the same float, as the double nearest to it, so the
// file shows 0.95 rather than 0.949999988079071.
double ShortFloat(float f) {
  // JSON has no infinity or NaN; the library writes such a value as null.
  if (!std::isfinite(f)) return f;
  // snprintf and strtod follow the C locale, which may use a comma. The text is checked with a
  // point in its place, while buf keeps the locale's own character for strtod.
  const char point = std::localeconv()->decimal_point[0];
  char buf[48];
  // Nine significant digits are enough to tell any two floats apart. For 0.95f, one digit gives
  // 0.9, which reads back as another float; two give 0.95, which matches and ends the search.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    const std::vector<float> back = GameConstant::stringToFloatArray(
        [&] {
          std::string s(buf);
          for (char& c : s)
            if (c == point) c = '.';
          return s;
        }());
    if (back.size() == 1 && back[0] == f) {
      const double d = std::strtod(buf, nullptr);  // buf still carries the locale's point
      // Readers get the float by narrowing a double, so that route is checked as well. Rounding
      // twice can land on a neighbouring float, and then the shorter text is given up.
      if (static_cast<float>(d) == f) return d;
      break;
    }
  }
  // Widening a float to a double is exact, so this value reads back as the same float, just with
  // more digits in the file.
  return static_cast<double>(f);
}

// Writes on one line and leaves valid non-ASCII text unescaped. Invalid UTF-8 is replaced by the
// Unicode replacement character; the library's default is to throw.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Puts what Reader::Unread kept back around our members: the file's own order first, then what
// it did not have; a record keeps the unread members of the record at its position.
json Merge(json ours, const json& kept) {
  // Ours {"A":1,"B":2} with kept {"B":null,"x":3} gives {"B":2,"x":3,"A":1}: the null marks where
  // B stood, x returns to its place, and A, which the kept text lacks, goes last.
  if (ours.is_object() && kept.is_object()) {
    json out = json::object();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
      const auto mine = ours.find(it.key());
      out[it.key()] = mine == ours.end() ? it.value() : Merge(std::move(*mine), it.value());
    }
    // Members moved out in the first loop are already in the result, so the contains test also
    // keeps their emptied remains from being used.
    for (auto it = ours.begin(); it != ours.end(); ++it)
      if (!out.contains(it.key())) out[it.key()] = std::move(it.value());
    return out;
  }
  // Records pair up by position, not by id, so after an insertion or removal the kept members go
  // to whichever record now has that index. Our list decides the length, and kept entries beyond
  // it are dropped.
  if (ours.is_array() && kept.is_array())
    for (std::size_t i = 0; i < ours.size() && i < kept.size(); ++i)
      ours[i] = Merge(std::move(ours[i]), kept[i]);
  // Reached when either side is a plain value, usually the null put in place of a value that was
  // read. Our current value wins.
  return ours;
}

using Members = std::vector<std::pair<const char*, json>>;
using Lists = std::vector<std::pair<const char*, std::vector<json>>>;

// One member per line and, in the record lists, one record per line.
std::string WriteAsset(const Members& members, const Lists& lists, const std::string& keptJson) {
  // This order, plain members and then lists, is the one written when there is no kept text.
  json doc = json::object();
  for (const auto& [name, value] : members) doc[name] = value;
  for (const auto& [name, records] : lists) doc[name] = records;
  if (!keptJson.empty()) {
    // Kept text that does not parse is ignored, and the asset is written with the known members
    // alone.
    const json kept = json::parse(keptJson, nullptr, /*allow_exceptions=*/false);
    if (!kept.is_discarded()) doc = Merge(std::move(doc), kept);
  }
  // Decides the layout by name, so an unknown member holding an array is written on one line.
  auto isList = [&](const std::string& name) {
    for (const auto& list : lists)
      if (name == list.first) return true;
    return false;
  };
  std::string out = "{\n";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it != doc.begin()) out += ",\n";
    // The key is dumped as a JSON string too, which gives it its quotes and any escapes it needs.
    out += "  " + Dump(json(it.key())) + ": ";
    const json& value = it.value();
    // An empty list also takes this branch and comes out as [] on the member's own line.
    if (!isList(it.key()) || !value.is_array() || value.empty()) {
      out += Dump(value);
      continue;
    }
    out += "[\n";
    // The index decides the comma, so the last record ends without one and the result stays valid
    // JSON.
    for (std::size_t i = 0; i < value.size(); ++i)
      out += "    " + Dump(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
    out += "  ]";
  }
  out += "\n}\n";
  return out;
}

// Fields are inserted one at a time, so they appear in the file in the order the caller lists
// them.
json Record(std::initializer_list<std::pair<const char*, json>> fields) {
  json r = json::object();
  for (const auto& [name, value] : fields) r[name] = value;
  return r;
}

}  // namespace

namespace ContentJson {

// The general reader runs just when the scan has refused the text. When the scan succeeds, *error
// is not touched, so callers should go by the returned value.
bool Read(std::string_view text, ListItem* out, std::string* error) {
  return Quick(text, out) || ReadGeneral(text, out, error);
}
bool Read(std::string_view text, UpgradeData* out, std::string* error) {
  return Quick(text, out) || ReadGeneral(text, out, error);
}
bool Read(std::string_view text, ScaleData* out, std::string* error) {
  return Quick(text, out) || ReadGeneral(text, out, error);
}
bool Read(std::string_view text, GameData* out, std::string* error) {
  return Quick(text, out) || ReadGeneral(text, out, error);
}

// The scan without the fallback. False means that the text is not plain enough for it, which is
// not the same as being invalid.
bool ReadQuick(std::string_view text, ListItem* out) { return Quick(text, out); }
bool ReadQuick(std::string_view text, UpgradeData* out) { return Quick(text, out); }
bool ReadQuick(std::string_view text, ScaleData* out) { return Quick(text, out); }
bool ReadQuick(std::string_view text, GameData* out) { return Quick(text, out); }

// The checks run in the order written and stop at the first failure, so a text with several faults
// reports one at a time.
bool ReadGeneral(std::string_view text, ListItem* out, std::string* error) {
  json doc;
  if (!ParseDocument(text, &doc, error)) return false;
  Reader r(error);
  ListItem asset;
  const json* list = nullptr;
  // The || chain stops at the first problem, which keeps its message from being overwritten. The
  // list pointer is set once the whole chain has passed, so using it below is sound.
  if (!r.String(doc, "", "_cost", &asset._cost) ||
      !r.String(doc, "", "_PowPerLift", &asset._PowPerLift) ||
      !r.Bool(doc, "", "InstanceShowInfoBoxField", &asset.InstanceShowInfoBoxField) ||
      !r.Array(doc, "listItem", &list))
    return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    // Has to be a reference into the document: the reader marks values by address, and a copy
    // would leave the originals counted as unread.
    const json& rec = (*list)[i];
    const std::string where = At("listItem", i);
    Item item;
    if (!r.Record(rec, where) || !r.Int(rec, where, "ItemId", &item.ItemId) ||
        !r.String(rec, where, "ItemName", &item.ItemName) ||
        !r.String(rec, where, "ItemSprite", &item.ItemSprite) ||
        !r.String(rec, where, "ItemPrefab", &item.ItemPrefab) ||
        !r.U64(rec, where, "Cost", &item.Cost) ||
        !r.U64(rec, where, "PowPerLift", &item.PowPerLift) ||
        !r.Float(rec, where, "scale", &item.scale))
      return false;
    // A second record with id 3 fails as: listItem[1]: ItemId is 3, expected 2. Gaps, duplicates
    // and lists starting at 0 are all caught by this one comparison.
    if (item.ItemId != static_cast<int>(i) + 1)
      return r.Fail(where, "ItemId is " + std::to_string(item.ItemId) + ", expected " +
                               std::to_string(i + 1) + " (ids run 1..N in list order)");
    asset.listItem.push_back(std::move(item));
  }
  // Duel opponents draw their dumbbell from 1..N-1, so the game needs two at least.
  if (asset.listItem.size() < 2)
    return r.Fail("listItem", "needs at least 2 dumbbells, has " +
                                  std::to_string(asset.listItem.size()));
  // Comes after the last typed access, since a value read later would be kept as unknown. The
  // document must still be intact.
  asset.keptJson = r.Unread(doc);
  *out = std::move(asset);
  return true;
}

bool ReadGeneral(std::string_view text, UpgradeData* out, std::string* error) {
  json doc;
  if (!ParseDocument(text, &doc, error)) return false;
  Reader r(error);
  UpgradeData asset;
  const json* list = nullptr;
  if (!r.String(doc, "", "_liftSpeed", &asset._liftSpeed) ||
      !r.String(doc, "", "_earnBonus", &asset._earnBonus) ||
      !r.String(doc, "", "_offlineBonus", &asset._offlineBonus) ||
      !r.String(doc, "", "_Cost", &asset._Cost) ||
      !r.Bool(doc, "", "InstanceShowInfoBoxField", &asset.InstanceShowInfoBoxField) ||
      !r.Array(doc, "ListUpgrade", &list))
    return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& rec = (*list)[i];
    const std::string where = At("ListUpgrade", i);
    Upgrade up;
    // Record comes first, so an entry that is not an object is reported as such before any member
    // is looked up in it.
    if (!r.Record(rec, where) || !r.Float(rec, where, "LiftSpeed", &up.LiftSpeed) ||
        !r.Float(rec, where, "EarnBonus", &up.EarnBonus) ||
        !r.Float(rec, where, "OfflineBonus", &up.OfflineBonus) ||
        !r.U64(rec, where, "Cost", &up.Cost))
      return false;
    asset.ListUpgrade.push_back(up);
  }
  // Checked after the loop, so an empty list reaches this message without entering it.
  if (asset.ListUpgrade.empty()) return r.Fail("ListUpgrade", "needs at least one level");
  asset.keptJson = r.Unread(doc);
  *out = std::move(asset);
  return true;
}

bool ReadGeneral(std::string_view text, ScaleData* out, std::string* error) {
  json doc;
  if (!ParseDocument(text, &doc, error)) return false;
  Reader r(error);
  ScaleData asset;
  // Both pointers refer into doc, which lives until the function returns.
  const json* steps = nullptr;
  const json* chars = nullptr;
  if (!r.String(doc, "", "_hipList", &asset._hipList) ||
      !r.String(doc, "", "_headList", &asset._headList) ||
      !r.String(doc, "", "_dataList", &asset._dataList) ||
      !r.Bool(doc, "", "InstanceShowInfoBoxField", &asset.InstanceShowInfoBoxField) ||
      !r.Array(doc, "ListScale", &steps) || !r.Array(doc, "ListChar", &chars))
    return false;
  for (std::size_t i = 0; i < steps->size(); ++i) {
    const json& rec = (*steps)[i];
    const std::string where = At("ListScale", i);
    Scale s;
    if (!r.Record(rec, where) || !r.Float(rec, where, "Hip", &s.Hip) ||
        !r.Float(rec, where, "Head", &s.Head) || !r.Int(rec, where, "Data", &s.Data))
      return false;
    // Data passed the int check above; this narrows it to the allowed variants. The quick scan
    // makes the same test without a message.
    if (!ScaleData::IsBodyVariant(s.Data))
      return r.Fail(where, "Data is " + std::to_string(s.Data) + ", expected a body variant 1..4");
    asset.ListScale.push_back(s);
  }
  if (asset.ListScale.empty()) return r.Fail("ListScale", "needs at least one shape step");
  // An empty character list simply skips this loop and is accepted.
  for (std::size_t i = 0; i < chars->size(); ++i) {
    const json& rec = (*chars)[i];
    const std::string where = At("ListChar", i);
    GenChar c;
    if (!r.Record(rec, where) || !r.Int(rec, where, "type", &c.type) ||
        !r.Int(rec, where, "sex", &c.sex) || !r.String(rec, where, "prefab", &c.prefab))
      return false;
    asset.ListChar.push_back(std::move(c));
  }
  asset.keptJson = r.Unread(doc);
  *out = std::move(asset);
  return true;
}

bool ReadGeneral(std::string_view text, GameData* out, std::string* error) {
  json doc;
  if (!ParseDocument(text, &doc, error)) return false;
  Reader r(error);
  // Unread is not called for this asset, so members it does not know are ignored here and are
  // absent when it is written again.
  GameData asset;
  if (!r.Float(doc, "", "BaseLiftSpeed", &asset.BaseLiftSpeed) ||
      !r.Int(doc, "", "PVPTime", &asset.PVPTime))
    return false;
  *out = asset;
  return true;
}

// Costs and powers go out as decimal strings because both readers refuse a plain number there. The
// scale goes through ShortFloat, so an unchanged value reads back as the same float.
std::string Write(const ListItem& asset) {
  std::vector<json> records;
  for (const Item& it : asset.listItem)
    records.push_back(Record({{"ItemId", it.ItemId},
                              {"ItemName", it.ItemName},
                              {"ItemSprite", it.ItemSprite},
                              {"ItemPrefab", it.ItemPrefab},
                              {"Cost", std::to_string(it.Cost)},
                              {"PowPerLift", std::to_string(it.PowPerLift)},
                              {"scale", ShortFloat(it.scale)}}));
  // The names must match those of the readers exactly: the readers require each one, and Merge
  // uses them to find the place of each value.
  return WriteAsset({{"_cost", asset._cost},
                     {"_PowPerLift", asset._PowPerLift},
                     {"InstanceShowInfoBoxField", asset.InstanceShowInfoBoxField}},
                    {{"listItem", records}}, asset.keptJson);
}

// Works like the item list: records first, then the document with the kept members merged in. A
// change to a level's fields must be made here and in both readers.
std::string Write(const UpgradeData& asset) {
  std::vector<json> records;
  for (const Upgrade& u : asset.ListUpgrade)
    records.push_back(Record({{"LiftSpeed", ShortFloat(u.LiftSpeed)},
                              {"EarnBonus", ShortFloat(u.EarnBonus)},
                              {"OfflineBonus", ShortFloat(u.OfflineBonus)},
                              {"Cost", std::to_string(u.Cost)}}));
  return WriteAsset({{"_liftSpeed", asset._liftSpeed},
                     {"_earnBonus", asset._earnBonus},
                     {"_offlineBonus", asset._offlineBonus},
                     {"_Cost", asset._Cost},
                     {"InstanceShowInfoBoxField", asset.InstanceShowInfoBoxField}},
                    {{"ListUpgrade", records}}, asset.keptJson);
}

// Two record lists, each merged by position with its own kept list, so unknown members of shape
// steps and characters stay apart.
std::string Write(const ScaleData& asset) {
  std::vector<json> steps;
  for (const Scale& s : asset.ListScale)
    steps.push_back(
        Record({{"Hip", ShortFloat(s.Hip)}, {"Head", ShortFloat(s.Head)}, {"Data", s.Data}}));
  std::vector<json> chars;
  for (const GenChar& c : asset.ListChar)
    chars.push_back(Record({{"type", c.type}, {"sex", c.sex}, {"prefab", c.prefab}}));
  return WriteAsset({{"_hipList", asset._hipList},
                     {"_headList", asset._headList},
                     {"_dataList", asset._dataList},
                     {"InstanceShowInfoBoxField", asset.InstanceShowInfoBoxField}},
                    {{"ListScale", steps}, {"ListChar", chars}}, asset.keptJson);
}

// Without lists or kept text, the output is just the two members, one per line.
std::string Write(const GameData& asset) {
  return WriteAsset(
      {{"BaseLiftSpeed", ShortFloat(asset.BaseLiftSpeed)}, {"PVPTime", asset.PVPTime}}, {}, "");
}

}  // namespace ContentJson
