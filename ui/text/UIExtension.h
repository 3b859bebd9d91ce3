#pragma once
// String helpers of the UI library: URL percent-encoding, the date forms the backend and the
// screens use, grouped numbers, a flat JSON object from key/value pairs and the folding of
// Vietnamese letters to plain Latin ones. Every function takes UTF-8, leaves bytes it does not
// handle as they are (invalid ones included) and never throws; a failure is logged and answered
// with the fallback each line names.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIExtension {
 public:
  // Row 0 holds the plain letters; every letter of row i (1-14) folds to letter i of row 0.
  static const std::array<const char*, 15> VietnameseSigns;

  // Percent-encodes the reserved ASCII characters % ! # space $ & ' ( ) * + , - / : ; = ? @ [ ]
  // ("%20" for a space); everything else is kept.
  static std::string EncodeString(std::string_view input);

  // "yyyy-MM-ddTHH:mm:ss" -> "dd/MM/yyyy". Blank input gives ""; a text that does not parse is
  // logged (with `indexDebug`) and returned unchanged.
  static std::string DateTimeToDate(std::string_view input, int indexDebug = 0);
  // "dd/MM/yyyy" -> "yyyy-MM-ddT00:00:00"; a text that does not parse is logged and returned.
  static std::string BadDateToGoodDate(std::string_view input);
  // A local date-time (microseconds since 1970, as engine::Clock keeps it) as
  // "yyyy-MM-ddTHH:mm:ss"; outside years 1-9999 it is logged and "" is returned.
  static std::string DateTimeToString(int64_t localMicros);

  // Digits grouped by threes with "," and no decimals; 0 gives "" (the "#,#" pattern prints no
  // digit for zero).
  static std::string IntoNumberText(int64_t input);

  // Key, value, key, value... as one flat object text {"k":"v",...} with trimmed keys and values,
  // unescaped. A pair whose value is none or blank is skipped ("null" logged). An odd-length list
  // or a missing key is logged and gives none.
  static std::optional<std::string> toJSON(const std::vector<std::optional<std::string>>& input);
  static std::optional<std::string> toJSON(const std::vector<std::string>& input);

  // Folds the letters of VietnameseSigns to their plain letters.
  static std::string RemoveSign4VietnameseString(std::string_view str);
  // Logs the input, strips the decomposed Vietnamese marks (combining accents, hook, dot, horn,
  // breve, circumflex and the modifier circumflex) and then folds what is left with
  // RemoveSign4VietnameseString.
  static std::string ToPrint(std::string_view input);
};
