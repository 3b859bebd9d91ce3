/*
 * Forwards sprite, colour and enabled state to an Image on the same object, keeping no copy of
 * them. Every access but disabling goes through EnsureImage, so even reading a colour can add the
 * component.
 */
#include "ui/widgets/SpriteRenderer.h"

#include "engine/Object.h"

namespace Utilities::Components {

engine::Image* SpriteRenderer::EnsureImage() const {
  engine::Image* img = object()->GetComponent<engine::Image>();
  if (!img) {
    img = object()->AddComponent<engine::Image>();
    // Set only on a newly made Image; an existing one keeps its settings.
    img->raycastTarget = false;
    img->preserveAspect = false;
  }
  return img;
}

engine::Image* SpriteRenderer::image() const { return EnsureImage(); }

const std::string& SpriteRenderer::sprite() const { return EnsureImage()->sprite; }
void SpriteRenderer::SetSprite(const std::string& pSprite) { EnsureImage()->sprite = pSprite; }
glm::vec4 SpriteRenderer::color() const { return EnsureImage()->color; }
void SpriteRenderer::SetColor(glm::vec4 pColor) { EnsureImage()->color = pColor; }

void SpriteRenderer::OnEnable() { EnsureImage()->SetEnabled(true); }
void SpriteRenderer::OnDisable() {
  // Looks the Image up directly, so disabling never creates one.
  if (auto* img = object()->GetComponent<engine::Image>()) img->SetEnabled(false);
}

}  // namespace Utilities::Components
