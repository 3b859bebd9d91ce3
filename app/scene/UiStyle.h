#pragma once
// The home screen's look: the palette and the few widget builders every area of the layout is
// made of (rounded cards with soft shadows, pill read-outs, big bold buttons). Sizes are canvas
// units of the 1080 x 1920 reference layout, y up.
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Object;
class Button;
class InputField;
class Toggle;
}  // namespace engine

namespace UiStyle {

// Palette.
glm::vec4 Hex(unsigned rgb, float alpha = 1.0f);
extern const glm::vec4 kSky;        // #4FC3F7 sky blue
extern const glm::vec4 kSkyDeep;    // #0288D1 deeper blue for titles and outlines
extern const glm::vec4 kSun;        // #FFD54F sun yellow
extern const glm::vec4 kOrange;     // #FF8A3D
extern const glm::vec4 kGreen;      // #5CD65C
extern const glm::vec4 kPink;       // #FF6FA5
extern const glm::vec4 kPurple;     // #9C6BFF (duel)
extern const glm::vec4 kInk;        // #2B2D42 dark text
extern const glm::vec4 kInkSoft;    // #6B6F8A secondary text
extern const glm::vec4 kGrey;       // #B8BCCB disabled buttons
extern const glm::vec4 kCard;       // white cards
extern const glm::vec4 kCardTint;   // #F2F7FF inner panels of cards
extern const glm::vec4 kTrack;      // #DDE3F0 gauge tracks
extern const glm::vec4 kDim;        // dark veil behind popups
extern const glm::vec4 kWhite;

constexpr float kRadiusCard = 44.0f;
constexpr float kRadiusButton = 36.0f;
constexpr float kTouchMin = 120.0f;  // smallest touch target

// Where an element sits in its parent: a fixed size at an anchor point.
struct At {
  glm::vec2 anchor{0.5f};
  glm::vec2 pos{0.0f};
  glm::vec2 size{100.0f};
  glm::vec2 pivot{0.5f};
};
// Anchored at the parent's centre, offset by (x, y).
At Center(float x, float y, float w, float h);
// Anchored at a point of the parent given as fractions (0..1), offset by (x, y), pivot = anchor.
At Anchored(glm::vec2 anchor, float x, float y, float w, float h);

// A UI element (RectTransform only): a grouping rect.
engine::Object* Rect(engine::Object* parent, const std::string& name, const At& at);
// A UI element stretched over its parent with margins (left, bottom, right, top).
engine::Object* Stretch(engine::Object* parent, const std::string& name, glm::vec4 margins = glm::vec4(0.0f));

// A coloured rounded rectangle; blocks presses only when asked to.
engine::Image* Panel(engine::Object* parent, const std::string& name, const At& at, glm::vec4 color,
                     float radius = kRadiusCard, bool shadow = false, bool blocksPresses = false);
// A white card with a soft shadow that keeps presses from reaching the play area.
engine::Image* Card(engine::Object* parent, const std::string& name, const At& at);
// A sprite from the atlas, never blocking presses.
engine::Image* Icon(engine::Object* parent, const std::string& name, const std::string& sprite, const At& at,
                    glm::vec4 tint = glm::vec4(1.0f));
// A label that never blocks presses.
engine::Text* Label(engine::Object* parent, const std::string& name, const std::string& text, const At& at,
                    float fontSize, glm::vec4 color = glm::vec4(0.17f, 0.18f, 0.26f, 1.0f),
                    engine::TextAlign align = engine::TextAlign::Center);
// A big rounded button with a bold label ("Label" child) and a soft shadow.
engine::Button* Button(engine::Object* parent, const std::string& name, const std::string& label, const At& at,
                       glm::vec4 color, float fontSize = 56.0f, glm::vec4 textColor = glm::vec4(1.0f));
// A round icon button (icon child "Icon"), for side bars and close buttons.
engine::Button* IconButton(engine::Object* parent, const std::string& name, const std::string& sprite,
                           const At& at, glm::vec4 color);
// A caption under a side button, in white with a dark outline so it reads over the stage.
engine::Text* Caption(engine::Object* parent, const std::string& text, const At& at);
// A single-line text input on a tinted rounded field; the renderer draws its text.
engine::InputField* Input(engine::Object* parent, const std::string& name, const At& at);
// An on/off switch.
engine::Toggle* Switch(engine::Object* parent, const std::string& name, const At& at);
// A horizontal gauge: a track with a fill image ("<name>" is the fill) that starts empty.
engine::Image* Gauge(engine::Object* parent, const std::string& name, const At& at, glm::vec4 fillColor);

// A popup: a full-screen root (hidden), a dark veil that swallows taps as its first child, a
// card and a title on the card. Content goes under the root, placed from the screen centre,
// so buttons stay direct children of the popup that holds them.
struct Popup {
  engine::Object* root;
  engine::Image* card;
};
Popup MakePopup(engine::Object* parent, const std::string& name, glm::vec2 cardSize, float cardY,
                const std::string& title, glm::vec4 titleColor);

// A tutorial hint: a full-screen group (named `name`, laid over its parent) with a sun-yellow
// speech bubble, and optionally a glow over the target and an up arrow from the bubble to it.
// Nothing in it takes presses.
struct HintSpec {
  std::string text;
  At bubble;
  bool halo = false;
  At haloAt;
  bool arrow = false;
  At arrowAt;
};
engine::Object* Hint(engine::Object* parent, const std::string& name, const HintSpec& hint);

}  // namespace UiStyle
