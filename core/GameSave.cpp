/*
 * Maps each saved value to a key in engine::Prefs through a getter and setter pair. Amounts and
 * floats pass through checked readers that replace a bad stored value and warn about it, while
 * plain ints go straight to Prefs. Setters store first and then end in one of three ways: a bare
 * flush, a stamp with flush, or a stamp with flush followed by a broadcast. The stamp is itself
 * written through the OfflineTime setter, so that setter has to stay free of stamping.
 */
#include "core/GameSave.h"

#include <cmath>
#include <cstdio>
#include <variant>

#include "common/Messenger.h"
#include "core/GameConstant.h"
#include "core/GameSaveKey.h"
#include "core/PackedDateTime.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

using engine::Prefs;

namespace {

// Whether the current bad stored value of a key was already reported; a write re-arms it.
bool g_powWarned = false;
bool g_moneyWarned = false;
bool g_moneyMultipleWarned = false;
bool g_scoreWarned = false;
bool g_highscoreWarned = false;


// A key that was never written reads as 0 without a warning; only a value that is present but
// unusable is reported. The flag belongs to the caller's key, so one bad key does not silence
// another.
uint64_t ReadU64(const char* key, bool& warned) {
  const engine::PrefValue* stored = Prefs::Find(key);
  if (!stored) return 0;
  // get_if gives null when the stored value has another type, which the test below treats like
  // unreadable text.
  const std::string* text = std::get_if<std::string>(stored);
  uint64_t v = 0;
  if (text && GameSave::ParseAmount(*text, &v)) return v;
  if (!warned) {
    warned = true;
    std::string line = "save: ";
    line.append(key).append(" holds ");
    if (text) {
      // Quotes at most 40 characters, with dots added when the text is longer, so a damaged value
      // cannot flood the log.
      line.append(1, '"').append(*text, 0, 40).append(text->size() > 40 ? "...\"" : "\"");
    } else {
      line.append("a value that is not text");
    }
    line.append(", not a whole number; reading it as 0");
    engine::Log::Warning(line);
  }
  return 0;
}

// Clears the flag because the bad value is being replaced; should the key go bad again, it is
// reported again.
void WriteU64(const char* key, uint64_t v, bool& warned) {
  warned = false;
  Prefs::SetString(key, std::to_string(v));
}

// A NaN would make every comparison false (a high score never raised again) and an infinity
// would turn a sale into 0 or 2^64 - 1 coins: neither is a value the game ever wrote.
float ReadFloat(const char* key, float def, bool& warned) {
  // def serves twice: for a missing key here, and below in place of a stored NaN or infinity.
  const float v = Prefs::GetFloat(key, def);
  if (std::isfinite(v)) return v;
  if (!warned) {
    warned = true;
    char line[160];
    std::snprintf(line, sizeof line, "save: %s holds %g, not a finite number; reading it as %g",
                  key, double(v), double(def));
    engine::Log::Warning(line);
  }
  return def;
}

void WriteFloat(const char* key, float v, bool& warned) {
  warned = false;
  Prefs::SetFloat(key, v);
}

// Any int other than 1, such as 2 or -1, reads as false.
bool ReadBool(const char* key) { return Prefs::GetInt(key, 0) == 1; }

// OfflineTime flushes as it stores, so a value written just before the stamp is committed along
// with it.
void Stamp() { GameSave::OfflineTime(PackedDateTime::ToText(PackedDateTime::PackLocalNow())); }

// The caller has stored its value; the stamp's flush commits both in one durable write.
void StampFlush() {
  Stamp();
  Prefs::Save();
}

void StampFlushBroadcast(const char* event) {
  StampFlush();
  Messenger::Broadcast(event);
}

}  // namespace

// *out is written only on success, so a caller's preset value survives a refusal. Leading zeros
// are accepted: "007" gives 7.
bool GameSave::ParseAmount(const std::string& text, uint64_t* out) {
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = uint64_t(c - '0');
    // Checks before multiplying, since unsigned overflow would wrap silently. With v at
    // 1844674407370955161, a digit 5 passes and gives exactly 2^64 - 1; for a digit 6 the limit
    // drops to 1844674407370955160 and the text is refused.
    if (v > (UINT64_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  *out = v;
  return true;
}

uint64_t GameSave::PlayerPow() { return ReadU64(GameSaveKey::KEY_POWER, g_powWarned); }
void GameSave::PlayerPow(uint64_t v) {
  WriteU64(GameSaveKey::KEY_POWER, v, g_powWarned);
  StampFlushBroadcast(GameConstant::POW_CHANGE);
}

uint64_t GameSave::PlayerMoney() { return ReadU64(GameSaveKey::KEY_MONEY, g_moneyWarned); }
void GameSave::PlayerMoney(uint64_t v) {
  WriteU64(GameSaveKey::KEY_MONEY, v, g_moneyWarned);
  StampFlushBroadcast(GameConstant::MONEY_CHANGE);
}

int GameSave::GetItemCarry() { return Prefs::GetInt(GameSaveKey::KEY_ITEM, 0); }
void GameSave::GetItemCarry(int v) {
  Prefs::SetInt(GameSaveKey::KEY_ITEM, v);
  StampFlushBroadcast(GameConstant::ITEM_CHANGE);
}

int GameSave::GetMaxItemCarry() { return Prefs::GetInt(GameSaveKey::KEY_MAX_ITEM, 1); }
// Stores v as given, without comparing it to the current maximum, and sends no event.
void GameSave::GetMaxItemCarry(int v) {
  Prefs::SetInt(GameSaveKey::KEY_MAX_ITEM, v);
  StampFlush();
}

float GameSave::PlayerMoneyMultiple() {
  return ReadFloat(GameSaveKey::KEY_MONEY_MULTY, 1.0f, g_moneyMultipleWarned);
}
void GameSave::PlayerMoneyMultiple(float v) {
  WriteFloat(GameSaveKey::KEY_MONEY_MULTY, v, g_moneyMultipleWarned);
  StampFlush();
}

int GameSave::GiftCount() { return Prefs::GetInt(GameSaveKey::KEY_GIFT_COUNT, 0); }
// Flushes without a stamp, so counting a gift does not move the offline-earnings clock.
void GameSave::GiftCount(int v) {
  Prefs::SetInt(GameSaveKey::KEY_GIFT_COUNT, v);
  Prefs::Save();
}

int GameSave::PlayerLiftSpeedUpgrade() { return Prefs::GetInt(GameSaveKey::KEY_LIFT_UPGRADE, 0); }
// The three upgrade setters share one event without a payload, so a listener has to read the
// levels back to learn which one changed.
void GameSave::PlayerLiftSpeedUpgrade(int v) {
  Prefs::SetInt(GameSaveKey::KEY_LIFT_UPGRADE, v);
  StampFlushBroadcast(GameConstant::ON_UPGRADE_BUY);
}

int GameSave::PlayerEarnUpgrade() { return Prefs::GetInt(GameSaveKey::KEY_EARN_UPGRADE, 0); }
void GameSave::PlayerEarnUpgrade(int v) {
  Prefs::SetInt(GameSaveKey::KEY_EARN_UPGRADE, v);
  StampFlushBroadcast(GameConstant::ON_UPGRADE_BUY);
}

int GameSave::PlayerOfflineUpgrade() { return Prefs::GetInt(GameSaveKey::KEY_OFFLINE_UPGRADE, 0); }
void GameSave::PlayerOfflineUpgrade(int v) {
  Prefs::SetInt(GameSaveKey::KEY_OFFLINE_UPGRADE, v);
  StampFlushBroadcast(GameConstant::ON_UPGRADE_BUY);
}

int GameSave::GetSex() { return Prefs::GetInt(GameSaveKey::KEY_SEX, 0); }
void GameSave::GetSex(int v) {
  Prefs::SetInt(GameSaveKey::KEY_SEX, v);
  StampFlush();
}

float GameSave::Getscore() { return ReadFloat(GameSaveKey::KEY_SCORE, 0.0f, g_scoreWarned); }
void GameSave::Getscore(float v) {
  WriteFloat(GameSaveKey::KEY_SCORE, v, g_scoreWarned);
  // Runs while the new score is still pending, so the high score's flush commits both. With a high
  // score of 6.0, a score of 6.0 leaves it alone and 6.5 replaces it. A NaN score compares false
  // and never becomes the high score, while a damaged high score reads as 0 and gives way to any
  // positive score.
  if (v > GetHighscore()) GetHighscore(v);
  StampFlush();
}

float GameSave::GetHighscore() {
  return ReadFloat(GameSaveKey::KEY_HIGHSCORE, 0.0f, g_highscoreWarned);
}
// Stores v without comparing; the upward-only rule lives in Getscore, so a direct call can also
// lower the high score.
void GameSave::GetHighscore(float v) {
  WriteFloat(GameSaveKey::KEY_HIGHSCORE, v, g_highscoreWarned);
  StampFlush();
}

bool GameSave::Rateus() { return ReadBool(GameSaveKey::KEY_RATE); }
void GameSave::Rateus(bool v) {
  Prefs::SetInt(GameSaveKey::KEY_RATE, v ? 1 : 0);
  Prefs::Save();
}

int GameSave::Tutorial() { return Prefs::GetInt(GameSaveKey::KEY_TUT, 0); }
void GameSave::Tutorial(int v) {
  Prefs::SetInt(GameSaveKey::KEY_TUT, v);
  Prefs::Save();
}

bool GameSave::NeverShowTUT() { return ReadBool(GameSaveKey::KEY_TUT); }
// Overwrites the tutorial step in the shared key: true leaves step 1 and false step 0, whatever
// step was stored before.
void GameSave::NeverShowTUT(bool v) {
  Prefs::SetInt(GameSaveKey::KEY_TUT, v ? 1 : 0);
  Prefs::Save();
}

int GameSave::DailyGift() { return Prefs::GetInt(GameSaveKey::Daily, 0); }
// The number carries no date, so it stays until another write replaces it.
void GameSave::DailyGift(int v) {
  Prefs::SetInt(GameSaveKey::Daily, v);
  Prefs::Save();
}

std::string GameSave::OfflineTime() { return Prefs::GetString(GameSaveKey::OFFTIME, ""); }
// Must not call StampFlush: Stamp writes through this setter, and the two would call each other
// without end.
void GameSave::OfflineTime(const std::string& v) {
  Prefs::SetString(GameSaveKey::OFFTIME, v);
  Prefs::Save();
}

int GameSave::SessionInternCount() { return Prefs::GetInt(GameSaveKey::KEY_INTERN_COUNT, 0); }
// The count lives in the store, so it outlasts a launch until it is written back to 0.
void GameSave::SessionInternCount(int v) {
  Prefs::SetInt(GameSaveKey::KEY_INTERN_COUNT, v);
  Prefs::Save();
}

int GameSave::SessionRewardCount() { return Prefs::GetInt(GameSaveKey::KEY_REWARD_COUNT, 0); }
void GameSave::SessionRewardCount(int v) {
  Prefs::SetInt(GameSaveKey::KEY_REWARD_COUNT, v);
  Prefs::Save();
}

// A save without a name yields the literal text "PlayerName", not an empty string.
std::string GameSave::GetPlayerName() { return Prefs::GetString(GameSaveKey::KEY_NAME, "PlayerName"); }
void GameSave::GetPlayerName(const std::string& v) {
  Prefs::SetString(GameSaveKey::KEY_NAME, v);
  StampFlush();
}
