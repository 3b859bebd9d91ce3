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
  const int n = lifter_ls_snapshot(kPrefix);
  if (n < 0) {
    // Writing now could overwrite progress we could not read: let the first flush fail instead,
    // which puts the session on memory.
    readable_ = false;
    engine::Log::Error("save store: cannot read localStorage; this session's progress is not saved");
    return values;
  }
  for (int i = 0; i < n; ++i) {
    const std::string key = TakeJsString(lifter_ls_snapshot_part(i, 0));
    const std::string stored = TakeJsString(lifter_ls_snapshot_part(i, 1));
    if (std::optional<engine::PrefValue> v = Decode(stored)) {
      values[key] = std::move(*v);
    } else {
      // Left in place: a later write of this key replaces it, nothing else touches it.
      engine::Log::Warning("save store: ignoring unreadable entry '" + std::string(kPrefix) + key + "'");
    }
  }
  lifter_ls_snapshot_end();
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
    const std::string name = kPrefix + key;
    const std::string stored = Encode(value);
    const std::string before = TakeJsString(lifter_ls_get(name.c_str()));
    if (before.empty() || !lifter_ls_set(name.c_str(), stored.c_str())) {
      Undo(written);
      return false;
    }
    Written w{name, std::nullopt, 0};
    if (before[0] == 'v') w.old = before.substr(1);
    w.grew = std::ptrdiff_t(stored.size()) - (w.old ? std::ptrdiff_t(w.old->size()) : -std::ptrdiff_t(name.size()));
    written.push_back(std::move(w));
  }
  return true;
}
