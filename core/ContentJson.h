#pragma once
// The JSON form of the four data assets, as stored in content/*.json.
//
// Rules every change must keep:
// - Each file holds the designer's column strings, the warning flag and the converted records,
//   members in the order written below (the writer keeps that order so diffs stay small).
// - Members not listed below (a designer's "_comment", a "note" on a record) are not read, but
//   an asset read from a file keeps them and writes them back in the file's own member order; a
//   record's ones stay with the record at the same position. GameData keeps none.
// - u64 values (Cost, PowPerLift) are decimal strings: JSON numbers lose precision past 2^53.
// - Floats are JSON numbers written with the fewest digits that read back to the same float.
// - Records are written one per line.
//
// ListItem.json:    {"_cost": str, "_PowPerLift": str, "InstanceShowInfoBoxField": bool,
//                    "listItem": [{"ItemId": int, "ItemName": str, "ItemSprite": str,
//                                  "ItemPrefab": str, "Cost": "u64", "PowPerLift": "u64",
//                                  "scale": float}, ...]}
// UpgradeData.json: {"_liftSpeed": str, "_earnBonus": str, "_offlineBonus": str, "_Cost": str,
//                    "InstanceShowInfoBoxField": bool,
//                    "ListUpgrade": [{"LiftSpeed": float, "EarnBonus": float,
//                                     "OfflineBonus": float, "Cost": "u64"}, ...]}
// ScaleData.json:   {"_hipList": str, "_headList": str, "_dataList": str,
//                    "InstanceShowInfoBoxField": bool,
//                    "ListScale": [{"Hip": float, "Head": float, "Data": int}, ...],
//                    "ListChar": [{"type": int, "sex": int, "prefab": str}, ...]}
// GameData.json:    {"BaseLiftSpeed": float, "PVPTime": int}
//
// Reading is strict: a missing member, a wrong type, dumbbell ids that do not run 1..N in list
// order, fewer than two dumbbells, an empty upgrade or shape table, or a body variant outside
// 1..4 is an error (the game relies on each of these).
#include <string>
#include <string_view>

#include "core/GameData.h"
#include "core/ListItem.h"
#include "core/ScaleData.h"
#include "core/UpgradeData.h"

namespace ContentJson {

// Each returns false with *error saying where and what is wrong (*out is then unchanged).
bool Read(std::string_view text, ListItem* out, std::string* error);
bool Read(std::string_view text, UpgradeData* out, std::string* error);
bool Read(std::string_view text, ScaleData* out, std::string* error);
bool Read(std::string_view text, GameData* out, std::string* error);

// The two ways Read goes, apart for tests. ReadQuick takes, in one pass, the plain form the
// shipped files and Write use (printable ASCII strings without escapes, numbers of up to 15 or
// so digits, only the members above, each once, and nothing wrong) and returns false, *out
// unchanged, on anything else; ReadGeneral reads any text through the JSON library. A text
// ReadQuick takes reads to the same asset, bit for bit, through ReadGeneral.
bool ReadQuick(std::string_view text, ListItem* out);
bool ReadQuick(std::string_view text, UpgradeData* out);
bool ReadQuick(std::string_view text, ScaleData* out);
bool ReadQuick(std::string_view text, GameData* out);
bool ReadGeneral(std::string_view text, ListItem* out, std::string* error);
bool ReadGeneral(std::string_view text, UpgradeData* out, std::string* error);
bool ReadGeneral(std::string_view text, ScaleData* out, std::string* error);
bool ReadGeneral(std::string_view text, GameData* out, std::string* error);

std::string Write(const ListItem& asset);
std::string Write(const UpgradeData& asset);
std::string Write(const ScaleData& asset);
std::string Write(const GameData& asset);

}  // namespace ContentJson
