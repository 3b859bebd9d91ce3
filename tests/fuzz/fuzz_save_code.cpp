// The save code's reader (engine::SaveCode::Decode and the game's check of what it holds), on
// any pasted text.
//
// Properties: a refused text says why and leaves the output as it was; a code that reads is
// written again as a code that reads back to the same values (floats bit for bit), and that
// code is written again as the same text; the game's check accepts only codes that read, and
// only with a started game in them.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "core/SaveTransfer.h"
#include "engine/Log.h"
#include "engine/SaveCode.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzz::Require;

bool Same(const std::map<std::string, engine::PrefValue>& a, const std::map<std::string, engine::PrefValue>& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    if (const float* f = std::get_if<float>(&ia->second)) {
      if (std::memcmp(f, &std::get<float>(ib->second), sizeof *f) != 0) return false;
    } else if (!(ia->second == ib->second)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::Log::SetEcho(false);
  const std::string text(fuzz::Text(data, size));
  std::map<std::string, engine::PrefValue> values = {{"sentinel", int32_t(1)}};
  std::string why;
  const bool read = engine::SaveCode::Decode(text, &values, &why);
  const SaveTransfer::Checked checked = SaveTransfer::Check(text);
  if (!read) {
    Require(!why.empty(), "a refused text says why");
    Require(values.size() == 1 && values.count("sentinel"), "a refused text leaves the output as it was");
    Require(!checked.ok && !checked.why.empty(), "the game refuses what does not read, saying why");
    return 0;
  }
  const std::string again = engine::SaveCode::Encode(values);
  std::map<std::string, engine::PrefValue> back;
  Require(engine::SaveCode::Decode(again, &back, &why), "a code written again reads back");
  Require(Same(values, back), "a code written again holds the same values");
  Require(engine::SaveCode::Encode(back) == again, "a code is written the same way twice");
  if (checked.ok) {
    auto item = checked.values.find("KEY_ITEM");
    Require(item != checked.values.end() && std::get<int32_t>(item->second) >= 1, "an accepted code holds a started game");
  } else {
    Require(!checked.why.empty(), "a refused code says why");
  }
  engine::Log::Clear();
  return 0;
}
