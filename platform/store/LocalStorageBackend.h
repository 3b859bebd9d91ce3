#pragma once
// The browser's save store: one `localStorage` entry per key, named "lifter:" + key, whose value
// carries its kind in front:
//   "i:<decimal int32>"   "f:<float as %.9g, which reads back to the same bits>"   "s:<text>"
// These entries are the web game's only persistent format; keep them readable by older builds.
// A flush writes each changed key through at once; nothing is ever cleared or rewritten as a
// whole. A failing write (full quota) puts back the entries of its batch it had written, so the
// save holds each batch (one game operation) whole or not at all, and every entry stored before
// it as it was.
//
// Backup: each launch that reads every entry copies the whole save into the one entry
// "lifter-backup", as a save code (engine/SaveCode.h: checksummed, so a damaged copy is never
// read as a save). A launch that finds entries it cannot read moves their text aside (as
// "lifter-corrupt:" + key) and puts the copy back in place of the whole save.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Prefs.h"

class LocalStorageBackend final : public engine::PrefsBackend {
 public:
  static constexpr const char* kPrefix = "lifter:";
  static constexpr const char* kBackupKey = "lifter-backup";
  static constexpr const char* kCorruptPrefix = "lifter-corrupt:";

  // Read-only: loads the save but never writes it (the game is open in another tab, which owns
  // the save; this tab's progress stays in memory).
  explicit LocalStorageBackend(bool readOnly = false) : readOnly_(readOnly) {}

  // Whether the page may use localStorage at all (false in some private modes, or when the
  // user blocks site data); *why says what the browser answered.
  static bool Available(std::string* why);

  std::map<std::string, engine::PrefValue> LoadAll() override;
  // False at the first entry the browser refuses (quota full, storage switched off meanwhile),
  // with the batch's entries written before it put back.
  bool Write(const std::vector<std::pair<std::string, engine::PrefValue>>& changes) override;
  // Removes the entries `values` has not and writes the others; the browser refusing any step
  // puts every entry back as it was.
  bool ReplaceAll(const std::map<std::string, engine::PrefValue>& values, std::string* why) override;
  const char* Name() const override { return readOnly_ ? "localStorage (read-only)" : "localStorage"; }

  // The stored form of one value, and back (nullopt for text no build of ours wrote).
  static std::string Encode(const engine::PrefValue& value);
  static std::optional<engine::PrefValue> Decode(const std::string& stored);

 private:
  bool readOnly_;
  bool readable_ = true;
};
