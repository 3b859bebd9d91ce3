#pragma once
// Turns its object endlessly about its local z axis: when created the angle is set to `from`
// and a tween runs to `to` over `duration` seconds, again and again: from the start each time
// (Restart), back and forth (Yoyo), or on from where the last turn ended (Incremental). The tween
// dies with the object.
#include "engine/Component.h"
#include "engine/Tween.h"

class Rotate : public engine::Component {
 public:
  enum class Loop { Restart, Yoyo, Incremental };

  float duration = 2.0f;
  float from = 0.0f;
  float to = 360.0f;
  Loop loopType = Loop::Incremental;
  engine::Ease ease = engine::Ease::Linear;

  // The angle the tween last set, in degrees (unbounded for Incremental).
  float angle() const { return mAngle; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetAngle(float degrees);
  engine::Tween* _tween = nullptr;
  float mAngle = 0;
};
