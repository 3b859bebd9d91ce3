/*
 * Moves the stored save out as one text code and back in. Export gathers the preferences and
 * encodes them; Check decodes and validates a code into a Checked without touching the store;
 * Import takes that result, merges in this device's own keys and replaces the store in one call. A
 * successful Import also raises a file-wide flag that TakeRestartRequest hands out and clears.
 * Check must come before Import, which refuses a Checked that is not ok.
 */
#include "core/SaveTransfer.h"

#include <cmath>

#include "components/audio/MusicManager.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameSaveKey.h"
#include "engine/Log.h"
#include "engine/SaveCode.h"

namespace {

// The analytics buffer: events this device could not send, which are its own to send.
constexpr const char* kDeviceKeys[] = {"FailedEvents"};

bool restartRequested = false;

bool IsDeviceKey(const std::string& key) {
  for (const char* k : kDeviceKeys)
    if (key == k) return true;
  return false;
}

enum class Form { Int, Float, Text, Amount };

// The form each value of the game is stored in (GameSaveKey.h, MusicManager.h); other keys are
// taken as they come.
bool KnownForm(const std::string& key, Form* form) {
  static const std::map<std::string, Form> forms = {
      {GameSaveKey::KEY_TUT, Form::Int}, {GameSaveKey::KEY_SEX, Form::Int},
      {GameSaveKey::KEY_ITEM, Form::Int}, {GameSaveKey::KEY_NAME, Form::Text},
      {GameSaveKey::OFFTIME, Form::Text}, {GameSaveKey::Daily, Form::Int},
      {GameSaveKey::KEY_INTERN_COUNT, Form::Int}, {GameSaveKey::KEY_REWARD_COUNT, Form::Int},
      {GameSaveKey::KEY_MAX_ITEM, Form::Int}, {GameSaveKey::KEY_SCORE, Form::Float},
      {GameSaveKey::KEY_HIGHSCORE, Form::Float}, {GameSaveKey::KEY_POWER, Form::Amount},
      {GameSaveKey::KEY_MONEY, Form::Amount}, {GameSaveKey::KEY_MONEY_MULTY, Form::Float},
      {GameSaveKey::KEY_LIFT_UPGRADE, Form::Int}, {GameSaveKey::KEY_EARN_UPGRADE, Form::Int},
      {GameSaveKey::KEY_RATE, Form::Int}, {GameSaveKey::KEY_OFFLINE_UPGRADE, Form::Int},
      {GameSaveKey::KEY_GIFT_COUNT, Form::Int}, {MusicManager::MUSIC_KEY, Form::Float},
      {MusicManager::SOUND_KEY, Form::Float}, {MusicManager::MASTER_KEY, Form::Float},
  };
  auto it = forms.find(key);
  // An unlisted key returns false with *form left unset, so Check tests this result before it
  // reads form.
  if (it == forms.end()) return false;
  *form = it->second;
  return true;
}


bool HasForm(const engine::PrefValue& v, Form form) {
  switch (form) {
    case Form::Int: return std::holds_alternative<int32_t>(v);
    // NaN or infinity counts as the wrong form, so such a value is refused even though its type
    // matches.
    case Form::Float: return std::holds_alternative<float>(v) && std::isfinite(std::get<float>(v));
    case Form::Text: return std::holds_alternative<std::string>(v);
    case Form::Amount: {
      uint64_t n;
      return std::holds_alternative<std::string>(v) && GameSave::ParseAmount(std::get<std::string>(v), &n);
    }
  }
  return false;
}

// A missing key reads as 0. std::get throws on a value that is not text, so call this only for
// keys that Check has already passed as Form::Amount.
uint64_t Amount(const std::map<std::string, engine::PrefValue>& values, const char* key) {
  auto it = values.find(key);
  uint64_t n = 0;
  if (it != values.end()) GameSave::ParseAmount(std::get<std::string>(it->second), &n);
  return n;
}

}  // namespace

std::string SaveTransfer::Export() {
  std::map<std::string, engine::PrefValue> values;
  for (const auto& [key, value] : engine::Prefs::All())
    if (!IsDeviceKey(key)) values.emplace(key, value);
  return engine::SaveCode::Encode(values);
}

SaveTransfer::Checked SaveTransfer::Check(const std::string& code) {
  // ok stays false until the last step, so an early return is a refusal; those paths empty values,
  // and why carries the reason to the player.
  Checked c;
  if (!engine::SaveCode::Decode(code, &c.values, &c.why)) {
    c.values.clear();
    return c;
  }
  for (const auto& [key, value] : c.values) {
    Form form;
    if (KnownForm(key, &form) && !HasForm(value, form)) {
      c.why = "the code checks out but does not hold a save of this game (" + key + " is not what the game stores)";
      c.values.clear();
      return c;
    }
  }
  auto item = c.values.find(GameSaveKey::KEY_ITEM);
  // std::get cannot throw here, because the loop above refused a KEY_ITEM that is not an int. A
  // missing item, or one below 1 such as 0, means no started game.
  if (item == c.values.end() || std::get<int32_t>(item->second) < 1) {
    c.why = "the code holds no started game: export it again once the game has begun";
    c.values.clear();
    return c;
  }
  // Dropped so that importing on a device that has no such key does not bring in the other
  // device's value.
  for (const char* k : kDeviceKeys) c.values.erase(k);
  auto name = c.values.find(GameSaveKey::KEY_NAME);
  c.summary = (name != c.values.end() ? std::get<std::string>(name->second) : std::string("PlayerName")) +
              ": dumbbell " + std::to_string(std::get<int32_t>(item->second)) + ", " +
              GameConstant::ConvertIntToString(Amount(c.values, GameSaveKey::KEY_POWER)) + " muscle, " +
              GameConstant::ConvertIntToString(Amount(c.values, GameSaveKey::KEY_MONEY)) + " money";
  c.ok = true;
  return c;
}

bool SaveTransfer::Import(const Checked& checked, std::string* why) {
  if (!checked.ok) {
    *why = checked.why.empty() ? "the code was not checked" : checked.why;
    return false;
  }
  std::map<std::string, engine::PrefValue> values = checked.values;
  for (const char* k : kDeviceKeys)
    if (const engine::PrefValue* own = engine::Prefs::Find(k)) values[k] = *own;
  std::string reason;
  if (!engine::Prefs::ReplaceAll(std::move(values), &reason)) {
    *why = "the save could not be replaced (" + reason + "); it is as it was";
    return false;
  }
  engine::Log::Info("save code: the save was replaced by an imported code (" + checked.summary + ")");
  // Raised after ReplaceAll has succeeded, so a refused import does not ask for a restart.
  restartRequested = true;
  return true;
}

bool SaveTransfer::TakeRestartRequest() {
  // Read, then clear: after one import the first call returns true and the next returns false.
  const bool was = restartRequested;
  restartRequested = false;
  return was;
}
