#pragma once
// UTF-8 walking for the text helpers, over the engine's decoder. Invalid bytes are never dropped
// or merged into a neighbour: the reader hands each one back on its own, flagged, so a helper can
// copy it unchanged and never splits or invents a code point.
#include <cstddef>
#include <string>
#include <string_view>

namespace ui::utf8 {

struct Unit {
  char32_t codePoint = 0;  // meaningful only when valid
  std::size_t length = 1;  // bytes taken from the text
  bool valid = false;
};

// The unit starting at byte `pos` (which must be inside the text). Rejects overlong forms,
// surrogates, values above U+10FFFF and cut-off sequences; each of those yields one invalid byte.
Unit Read(std::string_view text, std::size_t pos);
void Append(std::string& out, char32_t codePoint);

}  // namespace ui::utf8

namespace ui::utf8 {
// Lower case for the scripts the UI shows (Latin with its extensions and Vietnamese letters,
// Greek, Cyrillic); other code points and invalid bytes are kept as they are.
std::string ToLower(std::string_view text);
}  // namespace ui::utf8
