#pragma once
// The game's content set: the four data assets and the opponent names, loaded from the content
// folder (engine::Resources) and written back by the designer tool.
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"
#include "core/ListItem.h"
#include "core/ScaleData.h"
#include "core/UpgradeData.h"

struct GameContent {
  // Resource names inside the content folder. The JSON shapes are documented in ContentJson.h.
  static constexpr const char* LIST_ITEM_FILE = "ListItem.json";
  static constexpr const char* UPGRADE_DATA_FILE = "UpgradeData.json";
  static constexpr const char* SCALE_DATA_FILE = "ScaleData.json";
  static constexpr const char* GAME_DATA_FILE = "GameData.json";
  // Opponent names: separated by commas and line feeds, not trimmed (see SplitNames).
  static constexpr const char* PLAYER_NAME_FILE = "PlayerName.txt";

  ListItem listItem;
  UpgradeData upgradeData;
  ScaleData scaleData;
  GameData gameData;
  std::string playerNameText;            // the "PlayerName" text as stored
  std::vector<std::string> playerNames;  // SplitNames(playerNameText)

  // Loads everything; on failure returns false, leaves *out untouched and sets *error to a line
  // that names the file and what is wrong with it.
  static bool Load(GameContent* out, std::string* error);

  // One asset from the content folder by resource name, with the same error rules.
  static bool LoadAsset(const std::string& name, ListItem* out, std::string* error);
  static bool LoadAsset(const std::string& name, UpgradeData* out, std::string* error);
  static bool LoadAsset(const std::string& name, ScaleData* out, std::string* error);
  static bool LoadAsset(const std::string& name, GameData* out, std::string* error);

  // Writes an asset to a file path (replacing it only once the new text is fully written).
  static bool Save(const std::string& path, const ListItem& asset, std::string* error);
  static bool Save(const std::string& path, const UpgradeData& asset, std::string* error);
  static bool Save(const std::string& path, const ScaleData& asset, std::string* error);
  static bool Save(const std::string& path, const GameData& asset, std::string* error);

  // The opponent-name rule: split at every line feed, then every comma; pieces are kept as they
  // are, empty ones included (a final line feed adds an empty name).
  static std::vector<std::string> SplitNames(std::string_view text);
};
