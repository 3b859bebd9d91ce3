#pragma once
// An image with a label: the visual part of bubbles, toasts and boards. The image and the label
// are the first ones found on the object or below it, looked up on first use. With auto-resize
// a new sprite keeps one side of the image (width or height) and sets the other from the
// sprite's shape.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Utilities::Components {

enum class AutoResizeType { None = 0, FixedWith = 1, FixedHeight = 2 };

class ImageWithText : public engine::Component {
 public:
  // Configured.
  bool mAutoReize = false;
  AutoResizeType mAutoReizeType = AutoResizeType::None;
  float mFixedSize = 0;  // 0: the current size is taken (and kept) on first use
  // Width over height of the sprites. The atlas's sprites are square.
  float mSpriteAspect = 1.0f;

  engine::Image* image();
  engine::Text* label();
  engine::RectTransform* rectTransform() const;

  const std::string& sprite();
  // Writing a different sprite sets it through SetSprite.
  void set_sprite(const std::string& pSprite);
  void SetSprite(const std::string& pSprite);

 private:
  engine::Ref<engine::Image> mImg;
  engine::Ref<engine::Text> mTxt;
};

// An ImageWithText with a background image of its own; no behaviour beyond the base.
class ImageWithBackground : public ImageWithText {
 public:
  engine::Ref<engine::Image> mImgBackground;  // configured
};

}  // namespace Utilities::Components
