/*
 * Edits a UTF-8 string and reports changes: typing and backspace build the next string and hand it
 * to SetText, which notifies only when the text differs.
 */
#include "engine/ui/InputField.h"

namespace engine {
namespace {
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the others counts code points.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

void InputField::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  // Copied so that a handler can add listeners without upsetting this loop.
  auto handlers = onValueChanged_;
  for (auto& h : handlers)
    if (h) h(text_);
}

void InputField::TypeText(const std::string& utf8) {
  if (!interactable) return;
  std::string next = text_ + utf8;
  // Input that would pass the limit is refused whole, not cut to fit.
  if (characterLimit > 0 && CodePoints(next) > std::size_t(characterLimit)) return;
  SetText(next);
}

void InputField::Backspace() {
  if (!interactable || text_.empty()) return;
  std::string next = text_;
  // Remove one whole UTF-8 code point.
  std::size_t i = next.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
  next.erase(i);
  SetText(next);
}

void InputField::Submit() {
  focused = false;
  auto handlers = onEndEdit_;
  for (auto& h : handlers)
    if (h) h(text_);
}

}  // namespace engine
