/*
 * Moves the game's content between the content folder and memory. Each LoadAsset overload goes
 * through one template that fetches the text and hands it to ContentJson, and each Save overload
 * serializes through ContentJson and passes the text to one file writer. Load chains the four JSON
 * assets and the name list into a local set and moves it to the caller as its last step.
 */
#include "core/GameContent.h"

#include <cstdio>

#include "core/ContentJson.h"
#include "engine/Resources.h"

namespace {

// Fails in two stages, a missing text or a text that does not parse, and both put the resource
// name in front of the reason.
template <typename Asset>
bool LoadJson(const std::string& name, Asset* out, std::string* error) {
  std::string text;
  if (!engine::Resources::LoadText(name, &text)) {
    *error = name + ": file not found (" + engine::Resources::PathOf(name) + ")";
    return false;
  }
  std::string why;
  if (!ContentJson::Read(text, out, &why)) {
    *error = name + ": " + why;
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& text, std::string* error) {
  // Write a sibling file first so a failed write never leaves a half-written asset behind.
  const std::string temp = path + ".tmp";
  {
    // Through stdio: a stream here would link the whole of the C++ locale into the web build.
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    // The && skips fwrite when fopen gave null. An empty text writes 0 of 0 bytes and counts as
    // written.
    bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose comes first in the && so the handle is closed even after a short write. Its result
    // counts because buffered bytes may only fail to reach the disk at the close.
    if (out) written = std::fclose(out) == 0 && written;
    if (!written) {
      std::remove(temp.c_str());
      *error = path + ": cannot write " + temp;
      return false;
    }
  }
  // Runs after the inner block has closed the temp file, so the complete text is what takes over
  // the path.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    *error = path + ": cannot replace the file";
    return false;
  }
  return true;
}

}  // namespace

bool GameContent::LoadAsset(const std::string& name, ListItem* out, std::string* error) {
  return LoadJson(name, out, error);
}
bool GameContent::LoadAsset(const std::string& name, UpgradeData* out, std::string* error) {
  return LoadJson(name, out, error);
}
bool GameContent::LoadAsset(const std::string& name, ScaleData* out, std::string* error) {
  return LoadJson(name, out, error);
}
bool GameContent::LoadAsset(const std::string& name, GameData* out, std::string* error) {
  return LoadJson(name, out, error);
}

bool GameContent::Load(GameContent* out, std::string* error) {
  GameContent c;
  // The || chain stops at the first asset that fails, so *error describes that one and is not
  // overwritten by a later file.
  if (!LoadAsset(LIST_ITEM_FILE, &c.listItem, error) ||
      !LoadAsset(UPGRADE_DATA_FILE, &c.upgradeData, error) ||
      !LoadAsset(SCALE_DATA_FILE, &c.scaleData, error) ||
      !LoadAsset(GAME_DATA_FILE, &c.gameData, error))
    return false;
  const std::string names = PLAYER_NAME_FILE;
  if (!engine::Resources::LoadText(names, &c.playerNameText)) {
    *error = names + ": file not found (" + engine::Resources::PathOf(names) + ")";
    return false;
  }
  c.playerNames = SplitNames(c.playerNameText);
  // Testing playerNames.empty() would not do: SplitNames returns at least one piece, so an empty
  // file gives one empty name and "," gives two.
  bool anyName = false;
  for (const std::string& n : c.playerNames) anyName = anyName || !n.empty();
  // Opponents are named by a draw from this list, so it must offer a real name.
  if (!anyName) {
    *error = names + ": holds no names";
    return false;
  }
  *out = std::move(c);
  return true;
}

bool GameContent::Save(const std::string& path, const ListItem& asset, std::string* error) {
  return WriteFile(path, ContentJson::Write(asset), error);
}
bool GameContent::Save(const std::string& path, const UpgradeData& asset, std::string* error) {
  return WriteFile(path, ContentJson::Write(asset), error);
}
bool GameContent::Save(const std::string& path, const ScaleData& asset, std::string* error) {
  return WriteFile(path, ContentJson::Write(asset), error);
}
bool GameContent::Save(const std::string& path, const GameData& asset, std::string* error) {
  return WriteFile(path, ContentJson::Write(asset), error);
}

// Walks the text with two nested scans, lines outside and commas inside. "Ann,Bob\n" gives "Ann",
// "Bob" and "". A carriage return before the line feed stays in the name.
std::vector<std::string> GameContent::SplitNames(std::string_view text) {
  std::vector<std::string> names;
  std::size_t lineStart = 0;
  while (true) {
    std::size_t lineEnd = text.find('\n', lineStart);
    const std::string_view line =
        text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                 : lineEnd - lineStart);
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = line.find(',', start);
      names.emplace_back(line.substr(start, comma == std::string_view::npos
                                                ? std::string_view::npos
                                                : comma - start));
      // Tested after the piece is added, so the last piece of a line is kept too.
      if (comma == std::string_view::npos) break;
      // After a trailing comma start equals line.size(), which substr accepts: "Ann," has its
      // comma at 3, start becomes 4, and the next round adds "".
      start = comma + 1;
    }
    if (lineEnd == std::string_view::npos) break;
    lineStart = lineEnd + 1;
  }
  return names;
}
