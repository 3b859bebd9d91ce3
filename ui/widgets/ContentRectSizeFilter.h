#pragma once
// Sizes scroll content to the box around its children and moves the content to show a child.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

class ContentRectSizeFilter : public engine::Component {
 public:
  // Configured.
  engine::Ref<engine::RectTransform> m_Content;
  glm::vec2 m_ChildPosOffset{0.0f};
  glm::vec2 m_ContentSizeBonus{0.0f};

  // Collected on use.
  std::vector<engine::Ref<engine::RectTransform>> m_Children;
  int m_Index = 0;
  // The children's box, in the content's anchored units (computed by AutoSize).
  glm::vec2 m_ChildTopRight{0.0f};
  glm::vec2 m_ChilBotLeft{0.0f};

  // Content size := children's box + m_ContentSizeBonus.
  void AutoSize();
  // Moves every child so the centre of their box sits at anchored (0, 0), then sizes again.
  void RepositionChildren();
  // Puts child `pIndex` on the content's anchor point (minus m_ChildPosOffset), at once;
  // "Index is invalid" for an index outside the children.
  void MoveContentToChild(int pIndex, bool pSmooth = false);

 private:
  void CollectChildren();
};

}  // namespace Utilities::Components
