#pragma once
// A progress bar made of two sprites: a background and, below it, the value sprite whose x scale
// is the fill (0 empty, 1 full; written values are clamped to [0, 1]). A plain object that a
// screen keeps; the value sprite is found on first use.
#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "ui/widgets/SpriteRenderer.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace Utilities::Components {

class CustomProgressBar {
 public:
  engine::Ref<SpriteRenderer> sprProgressBar;  // configured: the background

  float fillAmount();
  void set_fillAmount(float pValue);
  glm::vec4 bgColor() const;
  void set_bgColor(glm::vec4 pColor);
  glm::vec4 valueColor();
  void set_valueColor(glm::vec4 pColor);
  void SetActive(bool pValue);
  engine::Transform* transform() const;
  engine::Object* gameObject() const;

  // The value sprite: the first sprite renderer below the background, child by child.
  SpriteRenderer* sprProgressBarValue();

 private:
  engine::Ref<SpriteRenderer> _sprProgressBarValue;
};

}  // namespace Utilities::Components
