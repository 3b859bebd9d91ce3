#pragma once
// One body-model variant of a character figure: the bones the rig scales and turns, and the
// hand anchors that carry the dumbbell holders.
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Object;
}

class Pref : public engine::Component {
 public:
  engine::Ref<engine::Object> head, hips;
  engine::Ref<engine::Object> itemHolderPos, itemHolderPos2;
  engine::Ref<engine::Object> Righthand, Lefthand;
  glm::quat RighthandOri{1, 0, 0, 0}, LefthandOri{1, 0, 0, 0};
};
