#pragma once
// Poses a preview figure from its animation controller's "Victory" value: 1 raises both arms in
// triumph (chin up), 0 lets them hang relaxed. The pose follows the value smoothly, so flipping
// the value between the two previews makes one cheer up while the other calms down.
#include <glm/gtc/quaternion.hpp>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class VictoryPose : public engine::Component {
 public:
  static constexpr const char* kParameter = "Victory";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Object> rightArm, leftArm, head;
  // Local rotations of the bones at each end of the pose.
  glm::quat rightRelaxed{1, 0, 0, 0}, rightRaised{1, 0, 0, 0};
  glm::quat leftRelaxed{1, 0, 0, 0}, leftRaised{1, 0, 0, 0};
  glm::quat headRelaxed{1, 0, 0, 0}, headRaised{1, 0, 0, 0};
  // How fast the pose closes on the value, per second (about 95% of the way in 0.5 s).
  float responsiveness = 6.0f;

  // 0 relaxed .. 1 raised, as shown now.
  float weight() const { return weight_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float Target() const;
  void Apply();
  float weight_ = 0.0f;
};
