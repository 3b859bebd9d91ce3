#pragma once
// Event names of the bus and the game's shared constants and helpers.

struct GameConstant {
  // Bus events (no payload, except SELECT_BAG_ITEM which carries the selected ItemId).
  static constexpr const char* POW_CHANGE = "POW_CHANGE";
  static constexpr const char* MONEY_CHANGE = "MONEY_CHANGE";
  static constexpr const char* ITEM_CHANGE = "ITEM_CHANGE";
  static constexpr const char* POW_MULTI_CHANGE = "POW_MULTI_CHANGE";
  static constexpr const char* ON_UPGRADE_BUY = "ON_UPGRADE_BUY";
  static constexpr const char* SELECT_BAG_ITEM = "SELECT_BAG_ITEM";
  static constexpr const char* START_PLAY = "START_PLAY";
  static constexpr const char* WAIT_PLAY = "WAIT_PLAY";
  static constexpr const char* SUPERBOOTS = "SUPERBOOTS";
};
