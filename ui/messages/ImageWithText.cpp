/*
 * Finds an image and a label on first need and swaps the image's sprite, reshaping the image when
 * auto-resize is on. A lookup that found nothing is tried again on the next call, so a child added
 * later is still picked up.
 */
#include "ui/messages/ImageWithText.h"

#include "engine/Object.h"

namespace Utilities::Components {

engine::Image* ImageWithText::image() {
  if (!mImg) mImg = object()->GetComponentInChildren<engine::Image>(true);
  return mImg.get();
}

engine::Text* ImageWithText::label() {
  if (!mTxt) mTxt = object()->GetComponentInChildren<engine::Text>(true);
  return mTxt.get();
}

engine::RectTransform* ImageWithText::rectTransform() const { return object()->GetComponent<engine::RectTransform>(); }

const std::string& ImageWithText::sprite() {
  static const std::string kNone;
  engine::Image* img = image();
  return img ? img->sprite : kNone;
}

void ImageWithText::set_sprite(const std::string& pSprite) {
  if (pSprite != sprite()) SetSprite(pSprite);
}

void ImageWithText::SetSprite(const std::string& pSprite) {
  engine::Image* img = image();
  if (!img) return;
  img->sprite = pSprite;
  // An empty sprite name is stored without touching the size.
  if (!mAutoReize || pSprite.empty() || mAutoReizeType == AutoResizeType::None) return;
  auto* rt = img->object()->GetComponent<engine::RectTransform>();
  if (!rt) return;
  const float aspect = mSpriteAspect > 0 ? mSpriteAspect : 1.0f;
  if (mAutoReizeType == AutoResizeType::FixedWith) {
    // Zero means not taken yet: a width of 200 is kept from here on, and an aspect of 2 gives 200
    // by 100.
    if (mFixedSize == 0) mFixedSize = rt->sizeDelta.x;
    rt->sizeDelta = {mFixedSize, mFixedSize / aspect};
  } else {
    if (mFixedSize == 0) mFixedSize = rt->sizeDelta.y;
    rt->sizeDelta = {mFixedSize * aspect, mFixedSize};
  }
}

}  // namespace Utilities::Components
