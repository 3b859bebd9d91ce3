#pragma once
// Keys of the stored game state. These strings are the save format: existing saves are read by
// them, so a key is never renamed or reused for another kind of value.
//
// Value forms (see GameSave): power and money are strings of plain decimal digits (unsigned
// 64-bit); booleans are ints, true only when exactly 1; OFFTIME is the signed decimal text of a
// PackedDateTime; the scores and the money multiplier are floats; everything else is an int,
// except KEY_NAME, a string.
struct GameSaveKey {
  static constexpr const char* KEY_TUT = "KEY_TUT";
  static constexpr const char* KEY_SEX = "KEY_SEX";
  static constexpr const char* KEY_ITEM = "KEY_ITEM";
  static constexpr const char* KEY_NAME = "KEY_NAME";
  static constexpr const char* OFFTIME = "OFFTIME";
  static constexpr const char* Daily = "Daily";
  static constexpr const char* KEY_INTERN_COUNT = "KEY_INTERN_COUNT";
  static constexpr const char* KEY_REWARD_COUNT = "KEY_REWARD_COUNT";
  static constexpr const char* KEY_MAX_ITEM = "KEY_MAX_ITEM";
  static constexpr const char* KEY_SCORE = "KEY_SCORE";
  static constexpr const char* KEY_HIGHSCORE = "KEY_HIGHSCORE";
  static constexpr const char* KEY_POWER = "KEY_POWER";
  static constexpr const char* KEY_MONEY = "KEY_MONEY";
  static constexpr const char* KEY_MONEY_MULTY = "KEY_MONEY_MULTY";
  static constexpr const char* KEY_LIFT_UPGRADE = "KEY_LIFT_UPGRADE";
  static constexpr const char* KEY_EARN_UPGRADE = "KEY_EARN_UPGRADE";
  static constexpr const char* KEY_RATE = "KEY_RATE";
  static constexpr const char* KEY_OFFLINE_UPGRADE = "KEY_OFFLINE_UPGRADE";
  static constexpr const char* KEY_GIFT_COUNT = "KEY_GIFT_COUNT";
  // Reserved: declared so nothing else takes these names; nothing reads or writes them.
  static constexpr const char* KEY_POWER_MULTY = "KEY_POWER_MULTY";
  static constexpr const char* KEY_EARN_UPGRADE_CHANGE = "KEY_EARN_UPGRADE_CHANGE";
  static constexpr const char* KEY_ITEM_VIDEO_WATCHED = "KEY_ITEM_VIDEO_WATCHED";
};
