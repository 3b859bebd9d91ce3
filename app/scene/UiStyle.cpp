/*
 * Turns short position, size and colour arguments into UI objects, so that screens share one look.
 * An anchor, offset, size and pivot travel together in an At to Rect, which creates the object
 * with its RectTransform; the simple widgets add their components to that object, and the larger
 * ones, such as a gauge or a popup, are put together from the simple ones. New objects go into the
 * parent's scene, so the parent must exist and belong to one.
 */
#include "app/scene/UiStyle.h"

#include "app/scene/SwitchCaption.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace UiStyle {

// Reads 0xRRGGBB and scales each byte to 0..1; bits above the low 24 are ignored and alpha comes
// only from its own argument. 0xFF8A3D splits into 255, 138 and 61, giving about 1.0, 0.54 and
// 0.24.
glm::vec4 Hex(unsigned rgb, float alpha) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
          alpha};
}

const glm::vec4 kSky = Hex(0x4FC3F7);
const glm::vec4 kSkyDeep = Hex(0x0288D1);
const glm::vec4 kSun = Hex(0xFFD54F);
const glm::vec4 kOrange = Hex(0xFF8A3D);
const glm::vec4 kGreen = Hex(0x5CD65C);
const glm::vec4 kPink = Hex(0xFF6FA5);
const glm::vec4 kPurple = Hex(0x9C6BFF);
const glm::vec4 kInk = Hex(0x2B2D42);
const glm::vec4 kInkSoft = Hex(0x6B6F8A);
const glm::vec4 kGrey = Hex(0xB8BCCB);
// Must stay opaque: the bag hides its grid's overflow behind bands of this colour, which blend
// into the card because Card uses it too.
const glm::vec4 kCard = Hex(0xFFFFFF);
const glm::vec4 kCardTint = Hex(0xF2F7FF);
const glm::vec4 kTrack = Hex(0xDDE3F0);
const glm::vec4 kDim = Hex(0x101225, 0.62f);
const glm::vec4 kWhite = Hex(0xFFFFFF);

At Center(float x, float y, float w, float h) { return At{{0.5f, 0.5f}, {x, y}, {w, h}, {0.5f, 0.5f}}; }

// The anchor doubles as the pivot, so offsets run between matching edges: anchor {1, 0} with x =
// -24, y = 30 puts the right edge 24 units inside the parent's right edge and the bottom edge 30
// above its bottom.
At Anchored(glm::vec2 anchor, float x, float y, float w, float h) { return At{anchor, {x, y}, {w, h}, anchor}; }

engine::Object* Rect(engine::Object* parent, const std::string& name, const At& at) {
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>()->Place(at.anchor, at.pos, at.size, at.pivot);
  return o;
}

engine::Object* Stretch(engine::Object* parent, const std::string& name, glm::vec4 margins) {
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>()->Stretch(margins);
  return o;
}

engine::Image* Panel(engine::Object* parent, const std::string& name, const At& at, glm::vec4 color, float radius,
                     bool shadow, bool blocksPresses) {
  auto* img = Rect(parent, name, at)->AddComponent<engine::Image>(color, radius);
  img->shadow = shadow;
  img->raycastTarget = blocksPresses;
  return img;
}

engine::Image* Card(engine::Object* parent, const std::string& name, const At& at) {
  return Panel(parent, name, at, kCard, kRadiusCard, true, true);
}

engine::Image* Icon(engine::Object* parent, const std::string& name, const std::string& sprite, const At& at,
                    glm::vec4 tint) {
  auto* img = Rect(parent, name, at)->AddComponent<engine::Image>(tint);
  img->sprite = sprite;
  // An icon often lies on a button; it must not take the press meant for the button beneath.
  img->raycastTarget = false;
  img->preserveAspect = true;
  return img;
}

engine::Text* Label(engine::Object* parent, const std::string& name, const std::string& text, const At& at,
                    float fontSize, glm::vec4 color, engine::TextAlign align) {
  auto* t = Rect(parent, name, at)->AddComponent<engine::Text>(text, fontSize, color);
  t->align = align;
  // Sets the floor for shrinking at half the asked size, so a 72-unit title goes no lower than 36.
  t->minFontSize = fontSize * 0.5f;
  t->raycastTarget = false;
  return t;
}

engine::Button* Button(engine::Object* parent, const std::string& name, const std::string& label, const At& at,
                       glm::vec4 color, float fontSize, glm::vec4 textColor) {
  engine::Object* o = Rect(parent, name, at);
  auto* img = o->AddComponent<engine::Image>(color, kRadiusButton);
  img->shadow = true;
  img->outlineColor = Hex(0xFFFFFF, 0.9f);
  img->outlineWidth = 6.0f;
  auto* button = o->AddComponent<engine::Button>();
  // With an empty label no text child is made, leaving the face free for the caller's own icon and
  // price. Otherwise the text box keeps 16 units clear at each side and 8 above and below.
  if (!label.empty()) {
    engine::Text* t = Label(o, "Label", label, At{{0.5f, 0.5f}, {0, 0}, at.size - glm::vec2(32, 16)}, fontSize,
                            textColor);
    t->outlineColor = Hex(0x2B2D42, 0.35f);
  }
  return button;
}

engine::Button* IconButton(engine::Object* parent, const std::string& name, const std::string& sprite,
                           const At& at, glm::vec4 color) {
  engine::Button* b = Button(parent, name, "", at, color);
  // Relies on Button putting the Image on the same object as the button. The corner radius then
  // follows the height: 41.6 for a height of 130.
  b->object()->GetComponent<engine::Image>()->cornerRadius = at.size.y * 0.32f;
  Icon(b->object(), "Icon", sprite, Center(0, 0, at.size.x * 0.68f, at.size.y * 0.68f));
  return b;
}

engine::Text* Caption(engine::Object* parent, const std::string& text, const At& at) {
  engine::Text* t = Label(parent, "Caption", text, at, 34.0f, kWhite);
  t->outlineColor = kInk;
  return t;
}

engine::InputField* Input(engine::Object* parent, const std::string& name, const At& at) {
  engine::Object* o = Rect(parent, name, at);
  auto* img = o->AddComponent<engine::Image>(kCardTint, at.size.y * 0.5f);
  img->outlineColor = kSky;
  img->outlineWidth = 6.0f;
  return o->AddComponent<engine::InputField>();
}

engine::Toggle* Switch(engine::Object* parent, const std::string& name, const At& at) {
  // The renderer draws a switch's track and knob from its state; the caption says it in a word.
  engine::Object* o = Rect(parent, name, at);
  auto* toggle = o->AddComponent<engine::Toggle>();
  engine::Text* word = Label(o, "State", "OFF", Center(0, 0, at.size.y * 0.95f, at.size.y * 0.5f), at.size.y * 0.34f,
                             kInkSoft);
  auto* caption = o->AddComponent<SwitchCaption>();
  caption->toggle = toggle;
  caption->caption = word;
  // SwitchCaption moves the word this far from the centre, left when on and right when off; a
  // track 200 wide gives 48. Its first LateUpdate also replaces the starting text and colour.
  caption->inset = at.size.x * 0.24f;
  return toggle;
}

// Returns the fill, not the track, so the caller drives the gauge through fillAmount, which starts
// at 0. The fill carries the plain name and the track gets the "Track" suffix.
engine::Image* Gauge(engine::Object* parent, const std::string& name, const At& at, glm::vec4 fillColor) {
  engine::Image* track = Panel(parent, name + "Track", at, kTrack, at.size.y * 0.5f);
  engine::Object* fill = Stretch(track->object(), name, glm::vec4(6.0f));
  // The 12 is the 6-unit margin taken twice: a track 48 high holds a fill 36 high with radius 18.
  // Heights must stay above 12 for the radius to be positive.
  auto* img = fill->AddComponent<engine::Image>(fillColor, (at.size.y - 12) * 0.5f);
  img->fillMethod = engine::FillMethod::Horizontal;
  img->fillAmount = 0.0f;
  img->raycastTarget = false;
  return img;
}

// Returns the root, which callers show and hide as a whole, and the card. The root is left active,
// so a caller that wants it hidden while adding controllers must deactivate it first.
Popup MakePopup(engine::Object* parent, const std::string& name, glm::vec2 cardSize, float cardY,
                const std::string& title, glm::vec4 titleColor) {
  engine::Object* root = Stretch(parent, name);
  auto* dim = Stretch(root, "Dim")->AddComponent<engine::Image>(kDim);
  dim->raycastTarget = true;  // the popup is modal: taps never reach the play area
  engine::Image* card = Card(root, "Card", Center(0, cardY, cardSize.x, cardSize.y));
  // Its top edge stands 60 units above the card, so 90 of its 150 units cover the card and content
  // has to start below that. The bag looks the ribbon up by the name "Ribbon" to raise it over its
  // grid covers.
  engine::Image* ribbon =
      Panel(card->object(), "Ribbon", Anchored({0.5f, 1.0f}, 0, 60, cardSize.x * 0.78f, 150), titleColor, 60, true);
  engine::Text* t = Label(ribbon->object(), "Title", title, Center(0, 0, cardSize.x * 0.72f, 110), 72, kWhite);
  t->outlineColor = Hex(0x2B2D42, 0.45f);
  return {root, card};
}

engine::Object* Hint(engine::Object* parent, const std::string& name, const HintSpec& hint) {
  engine::Object* root = Stretch(parent, name);
  // Halo and arrow are optional and created before the bubble, so the bubble draws over them where
  // they overlap.
  if (hint.halo) Icon(root, "Halo", "glow", hint.haloAt, Hex(0xFFE36E, 0.85f));
  if (hint.arrow) Icon(root, "Arrow", "arrow_up", hint.arrowAt, kSun);
  engine::Image* bubble = Panel(root, "Bubble", hint.bubble, kSun, 40, true);
  bubble->outlineColor = kWhite;
  bubble->outlineWidth = 6;
  engine::Text* t = Label(bubble->object(), "Text", hint.text, Center(0, 0, hint.bubble.size.x - 40,
                          hint.bubble.size.y - 20), 44, kInk);
  t->wrap = true;
  return root;
}

}  // namespace UiStyle
