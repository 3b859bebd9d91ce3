/*
 * Measures the box around a content element's children, sizes the content to it and shifts either
 * the children or the content. The methods share the child list, refreshed before each use, and
 * the box corners that AutoSize stores and RepositionChildren reads back. Without a content
 * element nothing is changed.
 */
#include "ui/widgets/ContentRectSizeFilter.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Object.h"

namespace Utilities::Components {

// Drops references that no longer resolve and refills from the content only when none are left.
// While one live entry remains the list is kept, so a child added later is not picked up.
void ContentRectSizeFilter::CollectChildren() {
  m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(),
                                  [](const engine::Ref<engine::RectTransform>& r) { return !r; }),
                   m_Children.end());
  if (!m_Children.empty() || !m_Content) return;
  for (auto& child : m_Content->object()->children())
    if (auto* rt = child->GetComponent<engine::RectTransform>()) m_Children.emplace_back(rt);
}

void ContentRectSizeFilter::AutoSize() {
  engine::RectTransform* content = m_Content.get();
  if (!content) return;
  CollectChildren();
  if (m_Children.empty()) {
    m_ChildTopRight = m_ChilBotLeft = glm::vec2(0.0f);
    content->sizeDelta = m_ContentSizeBonus;
    return;
  }
  // Inverted extremes, so the first child replaces both corners.
  glm::vec2 topRight(-std::numeric_limits<float>::max()), botLeft(std::numeric_limits<float>::max());
  for (auto& c : m_Children) {
    engine::RectTransform* rt = c.get();
    const glm::vec2 size = rt->sizeDelta * glm::vec2(rt->transform().localScale);
    const glm::vec2 bl = rt->anchoredPosition - size * rt->pivot;
    botLeft = glm::min(botLeft, bl);
    topRight = glm::max(topRight, bl + size);
  }
  m_ChildTopRight = topRight;
  m_ChilBotLeft = botLeft;
  content->sizeDelta = (topRight - botLeft) + m_ContentSizeBonus;
}

void ContentRectSizeFilter::RepositionChildren() {
  engine::RectTransform* content = m_Content.get();
  if (!content) return;
  AutoSize();
  // The bonus halves cancel out, leaving the centre of the box. A box from (0, 0) to (100, 40)
  // with bonus (20, 0) gives size (120, 40) and shift (50, 20).
  const glm::vec2 shift = m_ChildTopRight + m_ContentSizeBonus * 0.5f - content->sizeDelta * 0.5f;
  for (auto& c : m_Children)
    if (engine::RectTransform* rt = c.get()) rt->anchoredPosition -= shift;
  // Refreshes the stored corners, which still describe the box before the shift.
  AutoSize();
}

void ContentRectSizeFilter::MoveContentToChild(int pIndex, bool) {
  engine::RectTransform* content = m_Content.get();
  CollectChildren();
  if (!content || pIndex < 0 || pIndex >= int(m_Children.size()) || !m_Children[std::size_t(pIndex)]) {
    engine::Log::Error("Index is invalid");
    return;
  }
  m_Index = pIndex;
  engine::RectTransform* child = m_Children[std::size_t(pIndex)].get();
  // The child's offset from the content's pivot, in the parent's units; the content goes the
  // other way, so the child lands on the content's anchor point (minus the offset).
  const engine::RectTransform::Frame cf = content->WorldFrame();
  const glm::vec2 own(content->transform().localScale);
  // Dividing out the content's own scale leaves the parent's: 2 over 0.5 gives 4. The floors
  // prevent division by zero.
  const glm::vec2 parentScale = glm::max(glm::abs(cf.scale / glm::max(own, glm::vec2(1e-6f))), glm::vec2(1e-6f));
  const glm::vec2 offset = (child->WorldFrame().origin - cf.origin) / parentScale;
  content->anchoredPosition = -offset - m_ChildPosOffset;
}

}  // namespace Utilities::Components
