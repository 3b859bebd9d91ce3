#pragma once
// UTF-8 decoding for text drawing and encoding for keyboard input. Decoding never fails:
// malformed bytes come out as U+FFFD, one per bad byte, so any string can be laid out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `*pos` and advances `*pos` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t* pos);
std::vector<char32_t> DecodeUtf8(std::string_view text);
// Appends the UTF-8 form of `cp` (invalid code points become U+FFFD).
void AppendUtf8(std::string* out, char32_t cp);
std::string EncodeUtf8(char32_t cp);

}  // namespace engine
