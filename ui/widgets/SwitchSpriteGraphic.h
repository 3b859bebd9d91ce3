#pragma once
// Shows one of two sprites on a sprite renderer: sprites[0] when inactive, sprites[1] when
// active. Takes the renderer of its own object when none is configured.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/widgets/SpriteRenderer.h"

namespace Utilities::Components {

class SwitchSpriteGraphic : public engine::Component {
 public:
  std::array<std::string, 2> sprites;  // inactive, active
  engine::Ref<SpriteRenderer> spriteRenderer;
  bool isActive = false;

  void SwitchSprite(bool pIsActive);

 protected:
  void Start() override;

 private:
  SpriteRenderer* Renderer();
};

}  // namespace Utilities::Components
