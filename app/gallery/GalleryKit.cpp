/*
 * Assembles the gallery's controls from UiStyle parts. PressButton, AddReadout and Heading create
 * their object under the given parent and return a component pointer for further adjustment. Cell
 * computes the placement that pages pass to PressButton. Clicks go through the button's
 * ClickEvent, while a readout's text function is called from Readout::Update.
 */
#include "app/gallery/GalleryKit.h"

#include "engine/Object.h"
#include "engine/ui/Image.h"

namespace gallery {

Utilities::Components::SimpleTMPButton* PressButton(engine::Object* parent, const std::string& name,
                                                    const std::string& label, const UiStyle::At& at,
                                                    glm::vec4 color, std::function<void()> onClick,
                                                    float fontSize) {
  engine::Object* o = UiStyle::Rect(parent, name, at);
  auto* img = o->AddComponent<engine::Image>(color, UiStyle::kRadiusButton * 0.8f);
  img->shadow = true;
  img->outlineColor = UiStyle::Hex(0xFFFFFF, 0.9f);
  img->outlineWidth = 5.0f;
  engine::Text* t = UiStyle::Label(o, "Label", label, UiStyle::Center(0, 0, at.size.x - 24, at.size.y - 12), fontSize,
                                   UiStyle::kWhite);
  t->outlineColor = UiStyle::Hex(0x2B2D42, 0.35f);
  auto* b = o->AddComponent<Utilities::Components::SimpleTMPButton>();
  b->mImg = img;
  b->mLabelTMP = t;
  // An empty action is allowed and adds no listener; the popups' Close buttons use this because
  // the panel wires them as its back button.
  if (onClick) b->ClickEvent.AddListener(std::move(onClick));
  return b;
}

engine::Text* AddReadout(engine::Object* parent, const std::string& name, const UiStyle::At& at,
                         std::function<std::string()> text, float fontSize) {
  engine::Text* t = UiStyle::Label(parent, name, "", at, fontSize, UiStyle::kInk);
  t->wrap = true;
  // Sits on the label's own object; the label stays blank until the first Update.
  auto* r = t->object()->AddComponent<Readout>();
  r->label = t;
  r->text = std::move(text);
  return t;
}

engine::Text* Heading(engine::Object* parent, const std::string& text, float y) {
  return UiStyle::Label(parent, "Heading", text, UiStyle::Anchored({0.5f, 1.0f}, 0, y, 1000, 64), 46,
                        UiStyle::kSkyDeep);
}

UiStyle::At Cell(int column, int row, int columns, float top, float height) {
  // Three columns are 333.3 wide with centres at -333.3, 0 and 333.3. Taking 20 off the width
  // leaves the gap between neighbours. The column count must not be zero.
  const float width = 1000.0f / float(columns);
  const float x = -500.0f + width * (float(column) + 0.5f);
  return UiStyle::Anchored({0.5f, 1.0f}, x, top - float(row) * (height + 20.0f), width - 20.0f, height);
}

}  // namespace gallery
