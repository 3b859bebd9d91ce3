#pragma once
// Tweens: a value driven from a start to an end over a duration with easing and loops. The
// value is applied through a setter, so one mechanism serves scale, position and colour.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Ref.h"

namespace engine {

class Object;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutCubic, InOutSine };
enum class LoopType { Restart, Yoyo };

float ApplyEase(Ease ease, float t);

class Tween {
 public:
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {  // -1 = forever
    loops_ = loops;
    loopType_ = type;
    return *this;
  }
  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  bool finished() const { return finished_; }

 private:
  friend class Tweens;
  Ref<Object> target_;
  std::function<void(float)> apply_;  // eased progress in [0, 1] (may overshoot with OutBack)
  float duration_ = 1;
  float elapsed_ = 0;
  int loops_ = 1;
  int loopsDone_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  bool unscaled_ = false;
  bool finished_ = false;
  std::function<void()> onComplete_;
};

class Tweens {
 public:
  // Drive `apply(progress)` over `duration` seconds; the tween belongs to `target` and dies with it.
  Tween& To(Object* target, float duration, std::function<void(float)> apply);
  // Uniform-or-not scale from the target's current local scale to `to`.
  Tween& ScaleTo(Object* target, const glm::vec3& to, float duration);
  // Put every tween of the target back at its start and end them.
  void Rewind(Object* target);
  void Kill(Object* target);
  bool IsTweening(const Object* target) const;
  void Update(float scaledDelta, float unscaledDelta);
  std::size_t Count() const { return tweens_.size(); }

 private:
  std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
