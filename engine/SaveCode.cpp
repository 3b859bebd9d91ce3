/*
 * Packs a map of typed values into one line of text and reads it back. Encode strings the entries
 * together, puts their length in front and a checksum behind, then writes the bytes as base64
 * after the prefix. Decode peels these layers off in reverse, and its size checks bound the reads
 * that follow them. It builds the result in a local map, so a refusal halfway leaves the caller's
 * map as it was.
 */
#include "engine/SaveCode.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

// A character's place here is its 6-bit value; Sextet is the inverse and must change along with
// it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr const char* kFamily = "LIFTER";

// Built on first use. Entry i is what eight single-bit steps, lowest bit first, make of the byte
// i: 128 shifts down to 1 in seven steps and the eighth yields 0xEDB88320.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

void PutU32(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(char((v >> shift) & 0xff));
}

// The caller must make sure that four bytes exist at `at`. The uint8_t cast keeps a negative char
// from setting the higher bits.
uint32_t GetU32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(s[at + i]);
  return v;
}

std::string Base64Url(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(n >> shift) & 63]);
  }
  // One byte left over gives two characters, two give three; the unused low bits are zero.
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (left == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    if (left == 2) out.push_back(kAlphabet[(n >> 6) & 63]);
  }
  return out;
}

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// False for a character outside the alphabet, or a length no encoding has (one char left over).
bool FromBase64Url(const std::string& text, std::string* out) {
  // A lone character carries 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return false;
  out->clear();
  out->reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = Sextet(c);
    if (v < 0) return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out->push_back(char((acc >> bits) & 0xff));
    }
  }
  return true;
}

// "<decimal length>:<bytes>" at *at; false when it does not fit in `s`.
bool ReadCounted(const std::string& s, std::size_t* at, std::string* out) {
  std::size_t n = 0, i = *at, digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // Nine digits at most keep n from overflowing.
    if (++digits > 9) return false;
    n = n * 10 + std::size_t(s[i++] - '0');
  }
  // The tests run left to right: i < s.size() must hold before the subtraction, which would wrap
  // otherwise. From "3:abc" at 0, *out is "abc" and *at becomes 5.
  if (digits == 0 || i >= s.size() || s[i] != ':' || s.size() - i - 1 < n) return false;
  *out = s.substr(i + 1, n);
  *at = i + 1 + n;
  return true;
}

bool ParseInt32(const std::string& s, int32_t* out) {
  // Eleven characters is the length of "-2147483648". Whatever passes fits in int64_t, so the
  // range can be tested after the sign is applied.
  if (s.empty() || s.size() > 11) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  if (s[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = int32_t(v);
  return true;
}

// Takes exactly eight lower-case hex digits, as Encode writes them: "3f800000" gives 1.0f.
bool ParseBits(const std::string& s, float* out) {
  if (s.size() != 8) return false;
  uint32_t bits = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    bits = (bits << 4) | uint32_t(d);
  }
  std::memcpy(out, &bits, sizeof *out);
  return true;
}

}  // namespace

// The inversions on entry and exit cancel between calls, so Crc32(b, Crc32(a)) equals the CRC of a
// followed by b. Encode and Decode use this to cover the prefix without joining it to the body.
uint32_t SaveCode::Crc32(const std::string& bytes, uint32_t crc) {
  const auto& table = CrcTable();
  crc = ~crc;
  for (char c : bytes) crc = table[(crc ^ uint8_t(c)) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// A map with "a" = 5 becomes the entry "i1:a1:5", 7 bytes; with length and CRC that is 15 bytes,
// or 20 characters after the prefix.
std::string SaveCode::Encode(const std::map<std::string, PrefValue>& values) {
  std::string entries;
  for (const auto& [key, value] : values) {
    std::string text;
    char kind;
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      kind = 'i';
      text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      kind = 'f';
      uint32_t bits;
      std::memcpy(&bits, f, sizeof bits);
      char hex[9];
      for (int k = 0; k < 8; ++k) hex[k] = "0123456789abcdef"[(bits >> (28 - 4 * k)) & 15];
      text.assign(hex, 8);
    } else {
      kind = 's';
      text = std::get<std::string>(value);
    }
    entries += kind;
    entries += std::to_string(key.size()) + ":" + key;
    // Counted, not delimited, so keys and values may themselves hold colons or digits.
    entries += std::to_string(text.size()) + ":" + text;
  }
  std::string body;
  PutU32(&body, uint32_t(entries.size()));
  body += entries;
  PutU32(&body, Crc32(body, Crc32(kPrefix)));
  return kPrefix + Base64Url(body);
}

bool SaveCode::Decode(const std::string& raw, std::map<std::string, PrefValue>* out, std::string* why) {
  auto refuse = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (raw.size() > kMaxChars) return refuse("the text is far too long to be a save code");
  std::string code;
  code.reserve(raw.size());
  for (char c : raw)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') code.push_back(c);
  if (code.empty()) return refuse("there is no code to load: paste a save code first");

  // "LIFTER<version>-"
  const std::size_t family = std::strlen(kFamily);
  if (code.compare(0, family, kFamily) != 0) return refuse("this is not a Lifter save code");
  std::size_t i = family;
  // Reading stops once version reaches 1000, so a long run of digits cannot overflow it; a further
  // digit then fails the '-' test.
  int version = 0;
  while (i < code.size() && code[i] >= '0' && code[i] <= '9' && version < 1000) version = version * 10 + (code[i++] - '0');
  if (i == family || i >= code.size() || code[i] != '-') {
    if (i == code.size()) return refuse("the code is cut short: copy all of it");
    return refuse("this is not a Lifter save code");
  }
  if (version > kVersion) return refuse("this code was made by a newer version of Lifter: update the game to load it");
  if (version != kVersion) return refuse("this is not a Lifter save code");
  const std::string text = code.substr(i + 1);

  std::string body;
  if (!FromBase64Url(text, &body)) {
    if (text.size() % 4 == 1) return refuse("the code is cut short or was changed: copy all of it again");
    return refuse("the code holds characters a save code never has: was it changed?");
  }
  // Four bytes of length and four of CRC: with fewer, the reads and subtractions below would go
  // out of range.
  if (body.size() < 8) return refuse("the code is cut short: copy all of it");
  const uint32_t length = GetU32(body, 0);
  // Once this test and the next pass, length equals body.size() - 8, so the CRC sits exactly at 4
  // + length.
  if (body.size() - 8 < length) return refuse("the code is cut short or was changed: copy all of it again");
  if (body.size() - 8 > length) return refuse("the code has more after its end: copy only the code");
  const std::string checked = body.substr(0, 4 + length);
  if (Crc32(checked, Crc32(kPrefix)) != GetU32(body, 4 + length))
    return refuse("the code does not check out: it was changed or is cut short; copy all of it again");

  std::map<std::string, PrefValue> values;
  const std::string entries = checked.substr(4);
  std::size_t at = 0;
  while (at < entries.size()) {
    const char kind = entries[at++];
    std::string key, value;
    // The key has to be read first, since ReadCounted moves `at` on. A repeated key is refused, as
    // Encode writes from a map and cannot produce one.
    if (!ReadCounted(entries, &at, &key) || !ReadCounted(entries, &at, &value) || values.count(key))
      return refuse("the code checks out but its contents cannot be read");
    if (kind == 'i') {
      int32_t v;
      if (!ParseInt32(value, &v)) return refuse("the code checks out but its contents cannot be read");
      values[key] = v;
    } else if (kind == 'f') {
      float v;
      if (!ParseBits(value, &v)) return refuse("the code checks out but its contents cannot be read");
      values[key] = v;
    } else if (kind == 's') {
      values[key] = std::move(value);
    } else {
      return refuse("the code checks out but its contents cannot be read");
    }
  }
  *out = std::move(values);
  return true;
}

}  // namespace engine
