/*
 * Advances a list of tweens, each made of a target, a setter and its timing. To adds one and
 * returns it for chained settings; Update then feeds eased progress to the setter until the loops
 * run out. Kill and Rewind only mark tweens as finished, and the next Update removes them from the
 * list.
 */
#include "engine/Tween.h"

#include <cmath>

#include "engine/Object.h"

namespace engine {

float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      // Passes 1 before settling back: t = 0.5 gives about 1.088.
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutSine: return -(std::cos(3.14159265f * t) - 1) / 2;
  }
  return t;
}

Tween& Tweens::To(Object* target, float duration, std::function<void(float)> apply) {
  auto t = std::make_unique<Tween>();
  t->target_ = target;
  t->duration_ = duration > 0 ? duration : 0;
  t->apply_ = std::move(apply);
  tweens_.push_back(std::move(t));
  // The tween lives on the heap, so this reference survives growth of the vector, but not the
  // Update that drops the tween.
  return *tweens_.back();
}

Tween& Tweens::ScaleTo(Object* target, const glm::vec3& to, float duration) {
  const glm::vec3 from = target->transform.localScale;
  Ref<Object> ref(target);
  return To(target, duration, [ref, from, to](float p) {
    if (Object* o = ref.get()) o->transform.localScale = from + (to - from) * p;
  });
}

void Tweens::Rewind(Object* target) {
  for (auto& t : tweens_) {
    if (t->finished_ || t->target_.get() != target) continue;
    if (t->apply_) t->apply_(0.0f);
    t->finished_ = true;
  }
}

void Tweens::Kill(Object* target) {
  for (auto& t : tweens_)
    if (t->target_.get() == target) t->finished_ = true;
}

bool Tweens::IsTweening(const Object* target) const {
  for (auto& t : tweens_)
    if (!t->finished_ && t->target_.get() == target) return true;
  return false;
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
  const std::size_t n = tweens_.size();  // tweens added by callbacks start next frame
  for (std::size_t i = 0; i < n; ++i) {
    // Refers to the heap object, not the vector slot, so a callback that adds tweens may
    // reallocate the vector.
    Tween& t = *tweens_[i];
    if (t.finished_) continue;
    if (!t.target_) {
      t.finished_ = true;
      continue;
    }
    t.elapsed_ += t.unscaled_ ? unscaledDelta : scaledDelta;
    // One long frame can cross several loops: with a duration of 1 and 2.5 elapsed, an endless
    // tween counts two loops and keeps 0.5.
    while (!t.finished_ && t.elapsed_ >= t.duration_) {
      ++t.loopsDone_;
      if (t.loops_ >= 0 && t.loopsDone_ >= t.loops_) {
        // An even number of yoyo passes ends at the start value: 2 loops end at 0, 3 loops at 1.
        const bool backwards = t.loopType_ == LoopType::Yoyo && t.loopsDone_ % 2 == 0;
        if (t.apply_) t.apply_(backwards ? 0.0f : 1.0f);
        // Set before the callback, so IsTweening no longer counts this tween inside it.
        t.finished_ = true;
        if (t.onComplete_) t.onComplete_();
        break;
      }
      // Without this an endless zero-length tween would spin here forever; instead it counts one
      // loop per Update.
      if (t.duration_ <= 0) break;
      t.elapsed_ -= t.duration_;
    }
    if (t.finished_) continue;
    float p = t.duration_ > 0 ? t.elapsed_ / t.duration_ : 1.0f;
    if (t.loopType_ == LoopType::Yoyo && t.loopsDone_ % 2 == 1) p = 1.0f - p;
    if (t.apply_) t.apply_(ApplyEase(t.ease_, p));
  }
  std::size_t out = 0;
  // Closes the gaps in order and runs over the full size, so tweens added during this Update are
  // kept.
  for (std::size_t i = 0; i < tweens_.size(); ++i)
    if (!tweens_[i]->finished_) tweens_[out++] = std::move(tweens_[i]);
  tweens_.resize(out);
}

}  // namespace engine
