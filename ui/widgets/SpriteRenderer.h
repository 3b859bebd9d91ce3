#pragma once
// A sprite at its object's place. This engine draws sprites through the UI, so the renderer keeps
// an Image on its object (made when missing, never taking presses) and writes its sprite, colour
// and enabled state there; on a UI element it shows, scaled with the object's local scale about
// the element's pivot.
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/Image.h"

namespace Utilities::Components {

class SpriteRenderer : public engine::Component {
 public:
  int sortingOrder = 0;

  const std::string& sprite() const;
  void SetSprite(const std::string& pSprite);
  glm::vec4 color() const;
  void SetColor(glm::vec4 pColor);
  engine::Image* image() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Image* EnsureImage() const;
};

}  // namespace Utilities::Components
