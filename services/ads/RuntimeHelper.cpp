/*
 * Carries actions from the posting threads to the main thread through one shared Dispatch record.
 * RunOnMainThread appends to its queue and raises a flag; RunPending, which Awake hooks into the
 * scene, takes the queue and runs it. Awake publishes the helper and OnDestroy withdraws it.
 */
#include "services/ads/RuntimeHelper.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace {

constexpr const char* kNoHelper = "Using RunOnMainThread without initializing Helper.";

struct Dispatch {
  std::mutex mutex;
  std::vector<std::function<void()>> queue;
  // Written under the mutex but read without it in RunPending, so it is only a hint; the queue
  // itself holds the truth.
  std::atomic<bool> nonEmpty{false};
  // Guarded by mutex: the live dispatcher, and the thread it runs on.
  RuntimeHelper* helper = nullptr;
  std::thread::id mainThread = std::this_thread::get_id();
  std::size_t droppedElsewhere = 0;  // drops on other threads, not yet logged
};

Dispatch& D() {
  static Dispatch d;
  return d;
}

// Used by Instance and Awake without the lock; other threads go by Dispatch::helper, which the
// mutex guards.
engine::Ref<RuntimeHelper>& Live() {
  static engine::Ref<RuntimeHelper> r;
  return r;
}

}  // namespace

RuntimeHelper* RuntimeHelper::Instance() {
  if (RuntimeHelper* h = Live().get()) return h;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) {
    engine::Log::Error("RuntimeHelper: no scene to run in; ad results cannot reach the game");
    return nullptr;
  }
  engine::Object* o = scene->CreateObject(kObjectName);
  o->dontDestroyOnLoad = true;
  return o->AddComponent<RuntimeHelper>();
}

bool RuntimeHelper::Exists() {
  Dispatch& d = D();
  std::lock_guard<std::mutex> lock(d.mutex);
  return d.helper != nullptr;
}

void RuntimeHelper::Awake() {
  if (Live() && Live().get() != this) {
    // One dispatcher per run: a second one would split the queue between two passes.
    scene()->Destroy(object());
    return;
  }
  Live() = this;
  std::size_t dropped = 0;
  {
    Dispatch& d = D();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.helper = this;
    d.mainThread = std::this_thread::get_id();
    // Reading and zeroing in one step reports each drop once: three drops give one line saying 3,
    // logged after the lock is released.
    dropped = std::exchange(d.droppedElsewhere, 0);
  }
  if (dropped > 0)
    engine::Log::Warning(std::string(kNoHelper) + " (" + std::to_string(dropped) +
                         " action(s) from other threads were dropped)");
  engine::Ref<RuntimeHelper> self(this);
  scene()->AddLateHook([self] {
    if (RuntimeHelper* h = self.get()) h->RunPending();
  });
}

void RuntimeHelper::OnDestroy() {
  Dispatch& d = D();
  std::lock_guard<std::mutex> lock(d.mutex);
  // A duplicate turned away in Awake never became d.helper, so its end leaves the live queue
  // alone.
  if (d.helper != this) return;
  d.helper = nullptr;
  d.queue.clear();
  d.nonEmpty = false;
}

void RuntimeHelper::RunOnMainThread(std::function<void()> action) {
  if (!action) {
    engine::Log::Error("RunOnMainThread: action must not be empty");
    return;
  }
  Dispatch& d = D();
  bool logHere = false;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.helper) {
      d.queue.push_back(std::move(action));
      d.nonEmpty.store(true, std::memory_order_release);
      return;
    }
    logHere = std::this_thread::get_id() == d.mainThread;
    if (!logHere) ++d.droppedElsewhere;
  }
  if (logHere) engine::Log::Warning(kNoHelper);
}

std::size_t RuntimeHelper::PendingCount() {
  Dispatch& d = D();
  std::lock_guard<std::mutex> lock(d.mutex);
  return d.queue.size();
}

// Keeps helper and mainThread, so a live dispatcher goes on taking posts.
void RuntimeHelper::ResetForLaunch() {
  Dispatch& d = D();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.queue.clear();
  d.nonEmpty = false;
  d.droppedElsewhere = 0;
}

void RuntimeHelper::RunPending() {
  Dispatch& d = D();
  // Most frames have nothing to run: the flag spares them the lock.
  if (!d.nonEmpty.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> pass;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    pass.swap(d.queue);
    // Cleared under the same lock as the swap; cleared later, it could wipe the flag of a newly
    // posted action and leave that action waiting.
    d.nonEmpty.store(false, std::memory_order_relaxed);
  }
  // Run without the lock, since an action may itself call RunOnMainThread, which locks the same
  // non-recursive mutex.
  for (auto& action : pass) action();
}
