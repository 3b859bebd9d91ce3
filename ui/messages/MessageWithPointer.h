#pragma once
// A pointer notification board: an arrow that points at a target and a message box beside it,
// on the side the alignment names. The board lays itself over the target (MessagesManager puts
// it under the target), the arrow just outside the target's edge pointing in, the box beyond the
// arrow. With post-validation the box is pushed back inside the canvas when it would leave it.
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/messages/PointerAlignment.h"

namespace Utilities::Components {

class MessageWithPointer : public engine::Component {
 public:
  // Configured.
  engine::Ref<engine::RectTransform> arrow;       // drawn pointing up at rotation 0
  engine::Ref<engine::RectTransform> messageBox;
  engine::Ref<engine::Text> label;                // the box's text

  int id = 0;

  void PointToTarget(engine::RectTransform* pTarget, PointerAlignment pAlignment, float pOffset,
                     bool pPostValidate = true);
  void MessageToTarget(engine::RectTransform* pTarget, const std::string& pMessage, PointerAlignment pAlignment,
                       glm::vec2 pSize, float pOffset, bool pPostValidate = true);

  // The outward direction of a side (unit length; straight up for Center).
  static glm::vec2 Outward(PointerAlignment pAlignment);
};

}  // namespace Utilities::Components
