#include "engine/Prefs.h"

#include <signal.h>

#include "engine/Log.h"

namespace engine {
namespace {

struct PrefsState {
  std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
  std::map<std::string, PrefValue> values;
  std::map<std::string, PrefValue> pending;
  uint64_t writes = 0;
  int groupDepth = 0;
  bool flushDeferred = false;
  int killAfterWrites = -1;
};

PrefsState& State() {
  static PrefsState s;
  return s;
}

template <class T>
const T* Get(const std::string& key) {
  auto& v = State().values;
  auto it = v.find(key);
  if (it == v.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

void Set(const std::string& key, PrefValue value) {
  PrefsState& s = State();
  s.values[key] = value;
  s.pending[key] = std::move(value);
}

}  // namespace

void Prefs::Use(std::unique_ptr<PrefsBackend> backend) {
  PrefsState& s = State();
  s.backend = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
  s.values = s.backend->LoadAll();
  s.pending.clear();
}

PrefsBackend* Prefs::Backend() { return State().backend.get(); }

int32_t Prefs::GetInt(const std::string& key, int32_t def) {
  const int32_t* v = Get<int32_t>(key);
  return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
  const float* v = Get<float>(key);
  return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  const std::string* v = Get<std::string>(key);
  return v ? *v : def;
}

bool Prefs::HasKey(const std::string& key) { return State().values.count(key) != 0; }

const PrefValue* Prefs::Find(const std::string& key) {
  auto& v = State().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &it->second;
}

void Prefs::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void Prefs::Save() {
  PrefsState& s = State();
  if (s.groupDepth > 0) {
    s.flushDeferred = true;
    return;
  }
  if (s.pending.empty()) return;
  if (s.killAfterWrites == 0) ::raise(SIGKILL);
  if (s.killAfterWrites > 0) --s.killAfterWrites;
  std::vector<std::pair<std::string, PrefValue>> batch(s.pending.begin(), s.pending.end());
  s.pending.clear();
  if (s.backend->Write(batch)) {
    ++s.writes;
    return;
  }
  Log::Error(std::string("save store '") + s.backend->Name() +
             "' failed to write; progress is kept in memory for this session");
  // Keep the values in memory (already in `values`); stop trying a broken disk every flush.
  auto values = std::move(s.values);
  s.backend = std::make_unique<MemoryPrefsBackend>();
  s.values = std::move(values);
}

Prefs::Group::Group() { ++State().groupDepth; }

Prefs::Group::~Group() {
  PrefsState& s = State();
  if (--s.groupDepth > 0 || !s.flushDeferred) return;
  s.flushDeferred = false;
  Save();
}

void Prefs::KillAfterWrites(int writes) { State().killAfterWrites = writes < 0 ? -1 : writes; }

std::size_t Prefs::PendingCount() { return State().pending.size(); }
uint64_t Prefs::WriteCount() { return State().writes; }

}  // namespace engine
