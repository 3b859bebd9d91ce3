#include "platform/store/LocalStorageBackend.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/SaveCode.h"

namespace {

// Every call guards against the browser throwing: a SecurityError when site data is blocked,
// a QuotaExceededError when the origin's storage is full.

EM_JS(char*, lifter_ls_probe, (), {
  var why;
  try {
    var s = window.localStorage;
    if (s) {
      s.getItem("lifter:");
      return 0;
    }
    why = "this browser has no localStorage";
  } catch (e) {
    why = String(e);
  }
  var n = lengthBytesUTF8(why) + 1;
  var p = _malloc(n);
  stringToUTF8(why, p, n);
  return p;
});

// Copies the prefixed entries aside so they can be handed over one string at a time.
EM_JS(int, lifter_ls_snapshot, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var list = [];
  try {
    var s = window.localStorage;
    for (var i = 0; i < s.length; i++) {
      var k = s.key(i);
      if (k !== null && k.indexOf(p) === 0) list.push([k.substring(p.length), s.getItem(k) || ""]);
    }
  } catch (e) {
    console.warn("lifter: cannot read localStorage: " + e);
    return -1;
  }
  Module["__lifterStorageSnapshot"] = list;
  return list.length;
});

EM_JS(char*, lifter_ls_snapshot_part, (int index, int part), {
  var s = Module["__lifterStorageSnapshot"][index][part];
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

EM_JS(void, lifter_ls_snapshot_end, (), { delete Module["__lifterStorageSnapshot"]; });

// The entry's stored text after a 'v', "a" when there is none, null when it cannot be read.
EM_JS(char*, lifter_ls_get, (const char* key), {
  var s;
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    s = v === null ? "a" : "v" + v;
  } catch (e) {
    return 0;
  }
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

EM_JS(void, lifter_ls_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});

EM_JS(int, lifter_ls_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    console.warn("lifter: localStorage refused a write: " + e);
    return 0;
  }
});

std::string TakeJsString(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}

// An entry of this batch already written, with what it held before.
struct Written {
  std::string name;
  std::optional<std::string> old;  // none: the entry is new
  std::ptrdiff_t grew;             // how much longer it is now
};

// Puts the batch's written entries back. Those that grew go first: that gives back the room
// the others need to grow back, so every step fits where the batch's start did.
void Undo(std::vector<Written>& written) {
  std::stable_sort(written.begin(), written.end(), [](const Written& a, const Written& b) { return a.grew > b.grew; });
  for (const Written& w : written) {
    if (w.old)
      lifter_ls_set(w.name.c_str(), w.old->c_str());
    else
      lifter_ls_remove(w.name.c_str());
  }
}

// Sets one entry, noting what it held for Undo; false (nothing changed) when the browser refuses.
bool Put(const std::string& name, const std::string& stored, std::vector<Written>* written) {
  const std::string before = TakeJsString(lifter_ls_get(name.c_str()));
  if (before.empty() || !lifter_ls_set(name.c_str(), stored.c_str())) return false;
  Written w{name, std::nullopt, 0};
  if (before[0] == 'v') w.old = before.substr(1);
  w.grew = std::ptrdiff_t(stored.size()) - (w.old ? std::ptrdiff_t(w.old->size()) : -std::ptrdiff_t(name.size()));
  written->push_back(std::move(w));
  return true;
}

// The stored text of every entry under `prefix`, by key without the prefix; false when
// localStorage cannot be read.
bool Snapshot(const char* prefix, std::vector<std::pair<std::string, std::string>>* out) {
  const int n = lifter_ls_snapshot(prefix);
  if (n < 0) return false;
  for (int i = 0; i < n; ++i) {
    std::string key = TakeJsString(lifter_ls_snapshot_part(i, 0));
    out->emplace_back(std::move(key), TakeJsString(lifter_ls_snapshot_part(i, 1)));
  }
  lifter_ls_snapshot_end();
  return true;
}

}  // namespace

bool LocalStorageBackend::Available(std::string* why) {
  char* answer = lifter_ls_probe();
  if (!answer) return true;
  if (why) *why = TakeJsString(answer);
  else std::free(answer);
  return false;
}

std::string LocalStorageBackend::Encode(const engine::PrefValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "f:%.9g", double(*f));
    return buf;
  }
  return "s:" + std::get<std::string>(value);
}

std::optional<engine::PrefValue> LocalStorageBackend::Decode(const std::string& stored) {
  if (stored.size() < 2 || stored[1] != ':') return std::nullopt;
  const std::string body = stored.substr(2);
  switch (stored[0]) {
    case 's':
      return engine::PrefValue(body);
    case 'i': {
      if (body.empty()) return std::nullopt;
      char* end = nullptr;
      errno = 0;
      const long long v = std::strtoll(body.c_str(), &end, 10);
      if (errno != 0 || *end != '\0' || v < std::numeric_limits<int32_t>::min() ||
          v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
      return engine::PrefValue(int32_t(v));
    }
    case 'f': {
      if (body.empty()) return std::nullopt;
      char* end = nullptr;
      const float v = std::strtof(body.c_str(), &end);
      if (*end != '\0') return std::nullopt;
      return engine::PrefValue(v);
    }
  }
  return std::nullopt;
}

std::map<std::string, engine::PrefValue> LocalStorageBackend::LoadAll() {
  std::map<std::string, engine::PrefValue> values;
  std::vector<std::pair<std::string, std::string>> entries;
  if (!Snapshot(kPrefix, &entries)) {
    // Writing now could overwrite progress we could not read: let the first flush fail instead,
    // which puts the session on memory.
    readable_ = false;
    engine::Log::Error("save store: cannot read localStorage; this session's progress is not saved");
    return values;
  }
  std::vector<std::pair<std::string, std::string>> unreadable;
  for (auto& [key, stored] : entries) {
    if (std::optional<engine::PrefValue> v = Decode(stored))
      values[key] = std::move(*v);
    else
      unreadable.emplace_back(key, stored);
  }
  if (readOnly_) return values;  // the tab that owns the save looks after its backup
  if (unreadable.empty()) {
    // This launch's copy, whole in one entry: a later launch that finds the save unreadable
    // starts from it. A new player has nothing to copy, and the last copy stays.
    if (!values.empty() && !lifter_ls_set(kBackupKey, engine::SaveCode::Encode(values).c_str()))
      engine::Log::Warning(std::string("save store: no backup taken at this launch ('") + kBackupKey +
                           "' refused); the save itself is fine");
    return values;
  }

  const std::string first = std::string(kPrefix) + unreadable.front().first;
  const std::string count = std::to_string(unreadable.size());
  const std::string backup = TakeJsString(lifter_ls_get(kBackupKey));
  std::map<std::string, engine::PrefValue> saved;
  std::string why = "there is none";
  if (backup.size() > 1 && backup[0] == 'v' && engine::SaveCode::Decode(backup.substr(1), &saved, &why)) {
    // The unreadable text is kept aside, as the desktop keeps a damaged file; then the whole
    // save becomes the copy, so it is one moment of play rather than a mix of two.
    for (const auto& [key, stored] : unreadable) lifter_ls_set((std::string(kCorruptPrefix) + key).c_str(), stored.c_str());
    std::string replaceWhy;
    if (ReplaceAll(saved, &replaceWhy)) {
      engine::Log::Error("save store: " + count + " localStorage entries could not be read (first: '" + first +
                         "'); restored the whole save from the copy of the last launch ('" + kBackupKey +
                         "'); the unreadable text is kept under '" + kCorruptPrefix + "'");
      return saved;
    }
    why = replaceWhy;
  }
  // Left in place: a later write of a key replaces it, nothing else touches it.
  engine::Log::Warning("save store: ignoring " + count + " unreadable localStorage entries (first: '" + first +
                       "'); no backup could be restored (" + why + ")");
  return values;
}

bool LocalStorageBackend::Write(const std::vector<std::pair<std::string, engine::PrefValue>>& changes) {
  if (readOnly_) return true;  // kept in memory only, as this tab was told
  if (!readable_) return false;
  // A batch is one game operation (a sale, a purchase): when the browser refuses one of its
  // entries, those already written go back to what they held, or a purchase could be kept
  // without its payment.
  std::vector<Written> written;
  for (const auto& [key, value] : changes) {
    if (!Put(kPrefix + key, Encode(value), &written)) {
      Undo(written);
      return false;
    }
  }
  return true;
}

bool LocalStorageBackend::ReplaceAll(const std::map<std::string, engine::PrefValue>& values, std::string* why) {
  if (readOnly_) {
    *why = "the save is open in another tab, which keeps it";
    return false;
  }
  std::vector<std::pair<std::string, std::string>> entries;
  if (!readable_ || !Snapshot(kPrefix, &entries)) {
    *why = "localStorage cannot be read";
    return false;
  }
  // Entries the new save has not go first: that gives back the room the new ones may need.
  std::vector<Written> written;
  for (const auto& [key, stored] : entries) {
    if (values.count(key)) continue;
    const std::string name = kPrefix + key;
    lifter_ls_remove(name.c_str());
    written.push_back({name, stored, -std::ptrdiff_t(name.size() + stored.size())});
  }
  for (const auto& [key, value] : values) {
    if (!Put(kPrefix + key, Encode(value), &written)) {
      Undo(written);
      *why = "the browser refused to store it (is its storage full?)";
      return false;
    }
  }
  return true;
}
