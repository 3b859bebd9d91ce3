/*
 * Serves reads from an in-memory map, while each set also goes into a second map of pending
 * changes that Save hands to the backend as one batch. An open Group postpones the whole Save; an
 * open FrameScope postpones only the Nudge that starts the commit. When a write or flush fails, a
 * memory backend takes over and the values stay readable.
 */
#include "engine/Prefs.h"

#include <signal.h>

#include <atomic>
#include <iterator>

#include "engine/Log.h"

namespace engine {
namespace {

struct PrefsState {
  std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
  std::map<std::string, PrefValue> values;
  // Keyed like the values, so a key set twice before a Save is written once, with its last value.
  std::map<std::string, PrefValue> pending;
  uint64_t writes = 0;
  int groupDepth = 0;
  bool flushDeferred = false;
  int frameDepth = 0;
  bool savedInFrame = false;  // a batch waits for the frame's end to be committed
};

// Armed on the game's thread, counted down on the thread that commits.
std::atomic<int> g_killAfterCommits{-1};

PrefsState& State() {
  static PrefsState s;
  return s;
}

template <class T>
const T* Get(const std::string& key) {
  auto& v = State().values;
  auto it = v.find(key);
  if (it == v.end()) return nullptr;
  // Null when the stored kind is not T, so the getters treat that like an absent key.
  return std::get_if<T>(&it->second);
}

// Keeps the values in memory (they are already in `values`) and stops trying a broken disk.
void FallBackToMemory() {
  PrefsState& s = State();
  // The message names the failed backend, so it comes before the swap.
  Log::Error(std::string("save store '") + s.backend->Name() +
             "' failed to write; progress is kept in memory for this session");
  auto values = std::move(s.values);
  s.backend = std::make_unique<MemoryPrefsBackend>();
  s.values = std::move(values);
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
  // Unsaved changes belonged to the previous store and are dropped; Save before switching to keep
  // them.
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

// The pointer leads into the live map: a later set of the key changes what it shows, and Use or
// ReplaceAll ends its validity.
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
  std::vector<std::pair<std::string, PrefValue>> batch(std::make_move_iterator(s.pending.begin()),
                                                       std::make_move_iterator(s.pending.end()));
  // Cleared whatever the outcome: a failed batch is not retried, as its values are still in the
  // map that reads use.
  s.pending.clear();
  if (!s.backend->Write(batch)) {
    FallBackToMemory();
    return;
  }
  ++s.writes;
  if (s.frameDepth > 0)
    s.savedInFrame = true;
  else
    s.backend->Nudge();
}

void Prefs::Flush() {
  PrefsState& s = State();
  // With a Group open its writes stay pending, and only batches handed over earlier are waited
  // for.
  if (s.groupDepth == 0) Save();
  if (!s.backend->Flush()) FallBackToMemory();
}

const std::map<std::string, PrefValue>& Prefs::All() { return State().values; }

bool Prefs::ReplaceAll(std::map<std::string, PrefValue> values, std::string* why) {
  PrefsState& s = State();
  if (s.groupDepth > 0) {
    if (why) *why = "a game operation is under way";
    return false;
  }
  // What is pending goes first, so the backend's replacement is the last word on every key.
  Flush();
  // The backend may write its reason unconditionally, so it gets a real string even when the
  // caller passed null.
  std::string reason;
  if (!s.backend->ReplaceAll(values, &reason)) {
    Log::Error(std::string("save store '") + s.backend->Name() + "' could not replace the save (" + reason +
               "); it is kept as it was");
    if (why) *why = reason;
    return false;
  }
  // Memory changes only after the backend has succeeded, so a refusal leaves reads as they were.
  s.values = std::move(values);
  s.pending.clear();
  ++s.writes;
  return true;
}

Prefs::Group::Group() { ++State().groupDepth; }

Prefs::Group::~Group() {
  PrefsState& s = State();
  // Closing a Group saves only if Save was called inside it; otherwise its writes stay pending for
  // the next Save. With two nested, the inner close takes the depth from 2 to 1 and returns.
  if (--s.groupDepth > 0 || !s.flushDeferred) return;
  s.flushDeferred = false;
  Save();
}

Prefs::FrameScope::FrameScope() { ++State().frameDepth; }

Prefs::FrameScope::~FrameScope() {
  PrefsState& s = State();
  if (--s.frameDepth > 0 || !s.savedInFrame) return;
  s.savedInFrame = false;
  // One wake-up covers all batches the frame saved, including one from a Group closed within it.
  s.backend->Nudge();
}

void Prefs::KillAfterWrites(int writes) { g_killAfterCommits = writes < 0 ? -1 : writes; }

// Armed with 2, the first two calls count down to 0 and the third kills the process. A negative
// count passes straight through.
void Prefs::BeforeCommit() {
  int left = g_killAfterCommits.load();
  if (left == 0) ::raise(SIGKILL);
  // A failed exchange reloads the count, so the loop retries with the current value or stops if it
  // is no longer positive.
  while (left > 0 && !g_killAfterCommits.compare_exchange_weak(left, left - 1)) {
  }
}

std::size_t Prefs::PendingCount() { return State().pending.size(); }
// A successful ReplaceAll counts as one too.
uint64_t Prefs::WriteCount() { return State().writes; }

}  // namespace engine
