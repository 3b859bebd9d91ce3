#pragma once
// The main-thread dispatcher of the ad layer: a hidden scene object "RuntimeHelper" (kept across
// scene loads) that runs, once a frame on the main thread in the scene's late hooks, the actions
// other threads posted with RunOnMainThread.
//
// RunOnMainThread may be called from any thread at any moment. The queue is shared and guarded by
// one lock: an action is appended under it, and the frame's pass takes the whole queue under it
// and runs the taken actions outside it, in the order they were posted. Actions posted while a
// pass runs wait for the next frame. When the dispatcher's object is destroyed (its scene torn
// down) whatever is still queued is dropped, and so is anything posted until a new one exists.
#include <cstddef>
#include <functional>

#include "engine/Component.h"

class RuntimeHelper : public engine::Component {
 public:
  static constexpr const char* kObjectName = "RuntimeHelper";

  // The dispatcher, made in the current scene when there is none. Main thread only; null (and an
  // error logged) when there is no scene.
  static RuntimeHelper* Instance();
  static bool Exists();

  // Queue `action` for the main thread. An empty action is refused with an error line. Without a
  // dispatcher the action is dropped with the line "Using RunOnMainThread without initializing
  // Helper."; a drop on another thread is reported on the main thread when the next dispatcher
  // starts, as the log is the main thread's.
  static void RunOnMainThread(std::function<void()> action);

  // Actions waiting for the next pass.
  static std::size_t PendingCount();

  // Forget every queued action and the dropped-action count (a new launch).
  static void ResetForLaunch();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RunPending();
};
