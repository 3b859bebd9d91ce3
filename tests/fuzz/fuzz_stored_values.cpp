// The readers of stored values, on any stored text or bits: power and money (u64 as decimal
// text), the packed date-time stamp, and the floats (score, high score, sale multiplier).
//
// Input: the whole input is the stored text; its first bytes also serve as the bits of a float,
// of a u64 and of a local time with its UTC offset. Properties: the u64 reader takes exactly
// plain decimal digits up to 2^64 - 1 and reads anything else as 0; what is written reads back;
// a stamp that reads prints back to the same value and a local time packs and unpacks to
// itself; a float that is not finite reads as the default.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/GameSave.h"
#include "core/GameSaveKey.h"
#include "core/PackedDateTime.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "fuzz/FuzzCheck.h"

namespace {

using engine::Prefs;
using fuzz::Require;

// Plain decimal digits whose value fits 64 bits, by comparing the digits without leading zeros
// with 2^64 - 1 (a reader of its own, not the game's).
bool IsStoredU64(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string::npos) return true;
  const std::string digits = text.substr(first);
  static const std::string kMax = "18446744073709551615";
  return digits.size() < kMax.size() || (digits.size() == kMax.size() && digits <= kMax);
}

template <class T>
T Bits(const uint8_t* data, std::size_t size) {
  T v{};
  std::memcpy(&v, data, size < sizeof v ? size : sizeof v);
  return v;
}

void CheckU64(const std::string& text, const uint8_t* data, std::size_t size) {
  Prefs::SetString(GameSaveKey::KEY_POWER, text);
  const uint64_t power = GameSave::PlayerPow();
  if (IsStoredU64(text))
    Require(std::to_string(power) == text.substr(std::min(text.find_first_not_of('0'), text.size() - 1)),
            "plain digits read as their value");
  else
    Require(power == 0, "anything but plain digits that fit reads as 0");
  Prefs::SetInt(GameSaveKey::KEY_MONEY, Bits<int32_t>(data, size));
  Require(GameSave::PlayerMoney() == 0, "money stored as an int reads as 0");
  const uint64_t v = Bits<uint64_t>(data, size);
  GameSave::PlayerMoney(v);
  Require(GameSave::PlayerMoney() == v, "written money reads back");
  GameSave::PlayerPow(GameSave::SaturatingAdd(v, v));
  Require(GameSave::PlayerPow() == (v > UINT64_MAX - v ? UINT64_MAX : v + v), "a saturating add never wraps");
}

void CheckStamp(const std::string& text, const uint8_t* data, std::size_t size) {
  int64_t packed = 0;
  if (PackedDateTime::FromText(text, &packed)) {
    int64_t again = 0;
    Require(PackedDateTime::FromText(PackedDateTime::ToText(packed), &again) && again == packed,
            "a stamp prints back to itself");
    // The reader of the offline time does this with any stored stamp.
    const int64_t offset = PackedDateTime::OffsetTicks(int32_t(Bits<uint16_t>(data, size) % (28 * 3600)) - 14 * 3600);
    (void)PackedDateTime::ToLocalTicks(packed, offset);
    (void)PackedDateTime::KindOf(packed);
  }
  // A local time of the calendar and an offset of a real zone pack and unpack to themselves.
  const uint64_t raw = Bits<uint64_t>(data, size);
  const int64_t local = int64_t(raw % uint64_t(PackedDateTime::kMaxTicks + 1));
  const int64_t offset = PackedDateTime::OffsetTicks(int32_t((raw >> 40) % (28 * 3600)) - 14 * 3600);
  const int64_t p = PackedDateTime::PackLocal(local, offset);
  Require(PackedDateTime::KindOf(p) == PackedDateTime::Kind::Local, "a packed local time is of local kind");
  Require(PackedDateTime::ToLocalTicks(p, offset) == local, "a packed local time unpacks to itself");
  Require(PackedDateTime::ToText(p)[0] == '-', "every stamp the game writes starts with '-'");
}

void CheckFloats(const uint8_t* data, std::size_t size) {
  const float f = Bits<float>(data, size);
  Prefs::SetFloat(GameSaveKey::KEY_SCORE, f);
  Prefs::SetFloat(GameSaveKey::KEY_HIGHSCORE, f);
  Prefs::SetFloat(GameSaveKey::KEY_MONEY_MULTY, f);
  const bool finite = std::isfinite(f);
  const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  Require(same(GameSave::Getscore(), finite ? f : 0.0f), "the score reads as stored, or 0 when not finite");
  Require(same(GameSave::GetHighscore(), finite ? f : 0.0f), "the high score reads as stored, or 0");
  Require(same(GameSave::PlayerMoneyMultiple(), finite ? f : 1.0f), "the multiplier reads as stored, or 1");
  // A new score is compared with what the high score reads as.
  GameSave::Getscore(1.0f);
  Require(same(GameSave::GetHighscore(), finite && f >= 1.0f ? f : 1.0f), "a score raises a smaller high score only");
  Prefs::SetString(GameSaveKey::KEY_SCORE, "1.5");
  Require(GameSave::Getscore() == 0.0f, "a score stored as text reads as 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool once = [] {
    engine::Log::SetEcho(false);
    engine::Clock::SetFixed(1700000000000000, 3600);
    return true;
  }();
  (void)once;
  Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  const std::string text(fuzz::Text(data, size));
  CheckU64(text, data, size);
  CheckStamp(text, data, size);
  CheckFloats(data, size);
  engine::Log::Clear();
  return 0;
}
