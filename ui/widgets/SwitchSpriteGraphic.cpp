#include "ui/widgets/SwitchSpriteGraphic.h"

#include "engine/Object.h"

namespace Utilities::Components {

SpriteRenderer* SwitchSpriteGraphic::Renderer() {
  if (!spriteRenderer) spriteRenderer = object()->GetComponent<SpriteRenderer>();
  return spriteRenderer.get();
}

void SwitchSpriteGraphic::Start() { Renderer(); }

void SwitchSpriteGraphic::SwitchSprite(bool pIsActive) {
  isActive = pIsActive;
  // A switch before the first frame finds the renderer itself.
  if (SpriteRenderer* r = Renderer()) r->SetSprite(sprites[pIsActive ? 1 : 0]);
}

}  // namespace Utilities::Components
