#pragma once
// The persistent key-value store (ints, floats, strings) with an explicit flush. Reads and writes
// go to an in-memory map; Save() hands every pending change to the backend as one batch, which
// reaches the disk in one durable step. A Save with nothing pending does no I/O. A Group holds
// the flushes back, so several writes that belong together reach the disk in one step or not at
// all.
//
// The native save commits on a writer thread, so Save never waits for the disk: a batch saved
// outside a frame is committed at once, and the batches of a frame (a FrameScope: the scene's
// Step, the front-end's input and step) together once the frame ends, in about one commit's
// time. A killed game loses at most what its last frame saved, each batch whole or not at all.
// Flush() waits until everything is on disk.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int32_t, float, std::string>;

// Where the store keeps its data. A backend loads everything once and then only receives
// batches of changed keys.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  virtual std::map<std::string, PrefValue> LoadAll() = 0;
  // Write the batch durably as one step, at once or soon after on a thread of the backend's own
  // (then Flush waits for it); false when it could not be written (the caller logs and keeps
  // running on memory).
  virtual bool Write(const std::vector<std::pair<std::string, PrefValue>>& changes) = 0;
  // A backend that only queues in Write starts committing the queue (the end of a frame).
  virtual void Nudge() {}
  // Returns once every batch written so far is durable; false as for Write.
  virtual bool Flush() { return true; }
  // Everything stored becomes `values` (keys not in it are removed) in one durable step, with
  // the store as it was when that fails (false, *why). Called with nothing else pending.
  virtual bool ReplaceAll(const std::map<std::string, PrefValue>& values, std::string* why) {
    (void)values;
    *why = "this store cannot replace a whole save";
    return false;
  }
  virtual const char* Name() const = 0;
};

// Keeps nothing beyond the process: the headless default and the fallback when disk fails.
class MemoryPrefsBackend final : public PrefsBackend {
 public:
  // Starts with `entries` (a copy of a save that cannot be written), else empty.
  explicit MemoryPrefsBackend(std::map<std::string, PrefValue> entries = {}) : entries_(std::move(entries)) {}
  std::map<std::string, PrefValue> LoadAll() override { return entries_; }
  bool Write(const std::vector<std::pair<std::string, PrefValue>>&) override { return true; }
  bool ReplaceAll(const std::map<std::string, PrefValue>&, std::string*) override { return true; }
  const char* Name() const override { return "memory"; }

 private:
  std::map<std::string, PrefValue> entries_;
};

class Prefs {
 public:
  // Replace the store's backend and load its contents (the previous in-memory map is dropped).
  static void Use(std::unique_ptr<PrefsBackend> backend);
  static PrefsBackend* Backend();

  // A read of a key stored with another kind yields the default, as for an absent key.
  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static bool HasKey(const std::string& key);
  // Raw value, for tools and the driver.
  static const PrefValue* Find(const std::string& key);

  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  // Flush pending changes (deferred while a Group is open). On a backend failure the store logs
  // once and continues in memory.
  static void Save();
  // Save, then wait until everything saved is on disk (a Group still open keeps its writes
  // back). The front-ends call it when the game is paused and when it quits, when the process
  // may be ended at any moment after.
  static void Flush();
  // The whole store, as every read sees it.
  static const std::map<std::string, PrefValue>& All();
  // Replaces the whole store with `values` in one durable step: after a kill or a failure at
  // any moment the save holds either all it held before or exactly `values`. False, with *why
  // and nothing changed, when the backend cannot, or inside a Group (its writes would be split).
  static bool ReplaceAll(std::map<std::string, PrefValue> values, std::string* why);

  // While any Group is open, Save() only notes that a flush is due; closing the outermost one
  // flushes once, so everything written meanwhile is one backend Write (one transaction on
  // disk). Reads see the new values at once. Groups nest.
  class Group {
   public:
    Group();
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
  };

  // While any FrameScope is open, a Save's batch waits for the outermost scope's end to be
  // committed, with the rest of the frame's: waking the writer thread once costs the game's
  // thread a system call. Scopes nest.
  class FrameScope {
   public:
    FrameScope();
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
  };

  // Fault injection for tests: once `writes` more durable commits have been made, the process
  // kills itself (SIGKILL) as the next one is about to start, as a crash between two commits
  // would. A negative value disarms it. Batches still waiting for the writer thread then die
  // with the process, whole.
  static void KillAfterWrites(int writes);
  // Backends call this just before each durable commit, on whichever thread commits.
  static void BeforeCommit();

  static std::size_t PendingCount();
  // Number of Save() calls that handed a batch to the backend (tests, benchmarks).
  static uint64_t WriteCount();
};

}  // namespace engine
