#include "core/VictoryPose.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

float VictoryPose::Target() const {
  if (!animator) return 0.0f;
  return std::clamp(animator->GetFloat(kParameter), 0.0f, 1.0f);
}

void VictoryPose::Start() { Apply(); }

void VictoryPose::Update() {
  // Exponential approach: frame-rate independent and it never overshoots.
  const float k = 1.0f - std::exp(-std::max(responsiveness, 0.0f) * engine::Time::deltaTime());
  weight_ += (Target() - weight_) * k;
  Apply();
}

void VictoryPose::Apply() {
  // Ease the ends of the move so the arms leave and settle gently.
  const float w = weight_ * weight_ * (3.0f - 2.0f * weight_);
  if (rightArm) rightArm->transform.localRotation = glm::slerp(rightRelaxed, rightRaised, w);
  if (leftArm) leftArm->transform.localRotation = glm::slerp(leftRelaxed, leftRaised, w);
  if (head) head->transform.localRotation = glm::slerp(headRelaxed, headRaised, w);
}
