#pragma once
// A whole key-value store as one line of text a player can copy, paste and type back:
//
//   "LIFTER1-" + base64url(length32 | entries | crc32)        (no padding, big-endian numbers)
//
// `length32` is the byte length of `entries`; each entry is a kind letter ('i' int32 as decimal,
// 'f' float as the 8 hex digits of its bits, so every float comes back bit for bit, 's' text),
// then "<key length>:<key><value length>:<value>", in key order. The CRC-32 covers the prefix,
// the length and the entries, so a code cut short, with a character changed or glued to other
// text is refused instead of read wrongly. The digit after "LIFTER" is the format's version: a
// later format takes the next number and older builds refuse it by name.
//
// The web store keeps its launch backup in this form too, so the text is also a stored format:
// keep version 1 readable.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/Prefs.h"

namespace engine {

struct SaveCode {
  static constexpr const char* kPrefix = "LIFTER1-";
  static constexpr int kVersion = 1;
  // Longer text is refused before it is read (a save is a few hundred characters).
  static constexpr std::size_t kMaxChars = 1 << 20;

  static std::string Encode(const std::map<std::string, PrefValue>& values);
  // White space anywhere in `code` is ignored (a code wrapped or indented when pasted). False,
  // with *why in words for the player and *out untouched, for anything that is not a whole
  // version-1 code.
  static bool Decode(const std::string& code, std::map<std::string, PrefValue>* out, std::string* why);

  static uint32_t Crc32(const std::string& bytes, uint32_t crc = 0);
};

}  // namespace engine
