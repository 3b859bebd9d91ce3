#include "ui/text/Utf8.h"

#include "engine/Utf8.h"

namespace ui::utf8 {

Unit Read(std::string_view text, std::size_t pos) {
  std::size_t next = pos;
  const char32_t cp = engine::DecodeUtf8(text, &next);
  // The engine reads a bad byte as U+FFFD; a U+FFFD actually written is three bytes long.
  const bool valid = cp != engine::kReplacementChar || text.substr(pos, 3) == "\xEF\xBF\xBD";
  return {cp, valid ? next - pos : 1, valid};
}

void Append(std::string& out, char32_t codePoint) { engine::AppendUtf8(&out, codePoint); }

}  // namespace ui::utf8

namespace ui::utf8 {
namespace {

char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;  // Latin-1 capitals, not the ×
  // Latin Extended-A and the Latin Extended Additional block (Vietnamese) pair capitals with the
  // next code point; Extended-A shifts its pairing at U+0139..U+0148 and U+0179..U+017E.
  if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177)) return (c % 2 == 0) ? c + 1 : c;
  if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return (c % 2 == 1) ? c + 1 : c;
  if (c == 0x0178) return 0xFF;
  if (c == 0x01A0 || c == 0x01AF) return c + 1;  // Ơ, Ư
  if (c >= 0x1E00 && c <= 0x1EFF) return (c % 2 == 0) ? c + 1 : c;
  if ((c >= 0x0391 && c <= 0x03A9 && c != 0x03A2)) return c + 0x20;  // Greek
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;                   // Cyrillic
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
  return c;
}

}  // namespace

std::string ToLower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Unit u = Read(text, i);
    if (u.valid)
      Append(out, LowerOf(u.codePoint));
    else
      out += text[i];
    i += u.length;
  }
  return out;
}

}  // namespace ui::utf8
