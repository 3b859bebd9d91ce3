/*
 * Builds one template object with a PlayerUIPanel component and fills in that component's label
 * and button fields. Each label sits in its own small container, so moving the container carries
 * the label along at its fixed offset. The texts start empty and the offer button starts hidden,
 * so the user of the template has to supply the values and show the button.
 */
#include "app/scene/OverlayPanel.h"

#include "app/scene/UiStyle.h"
#include "core/PlayerUIPanel.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using UiStyle::Center;

// Made by calling Hex, not by copying UiStyle's colour constants, which live in another file and
// may be initialised after these.
const glm::vec4 kOutline = UiStyle::Hex(0x1B1D2E, 0.85f);
const glm::vec4 kGold = UiStyle::Hex(0xFFD23F);
const glm::vec4 kBest = UiStyle::Hex(0xFFF3C4);

// A container: a small rectangle whose centre is the point it gets placed at.
engine::Object* Container(engine::Object* parent, const char* name) {
  return UiStyle::Rect(parent, name, Center(0, 0, 16, 16));
}

engine::Text* OutlinedLabel(engine::Object* parent, const char* name, const UiStyle::At& at, float size,
                            glm::vec4 color, engine::TextAlign align = engine::TextAlign::Center) {
  engine::Text* t = UiStyle::Label(parent, name, "", at, size, color, align);
  t->outlineColor = kOutline;
  return t;
}

}  // namespace

engine::Object* BuildOverlayPanel(engine::Scene& scene, engine::Object* parent) {
  engine::Object* root = scene.CreateObject("PlayerUIPanel", parent);
  root->AddComponent<engine::RectTransform>()->Stretch();
  PlayerUIPanel* panel = root->AddComponent<PlayerUIPanel>();

  // Offsets are canvas units above the anchor point (just over the figure's hair).
  panel->Name = OutlinedLabel(Container(root, "NameBox"), "Name", Center(0, 142, 620, 60), 44, UiStyle::kWhite);
  panel->ftScore = OutlinedLabel(Container(root, "FtScoreBox"), "ftScore", Center(0, 88, 420, 54), 40, kGold);

  engine::Object* best = Container(root, "HighScoreBox");
  // The star ends at x = -59 (-78 + 19); the label is pivoted on its left edge, so it starts at
  // -52 and runs rightwards.
  UiStyle::Icon(best, "BestStar", "star", Center(-78, 40, 38, 38), kGold);
  panel->highScore =
      OutlinedLabel(best, "highScore", UiStyle::At{{0.5f, 0.5f}, {-52, 40}, {300, 44}, {0.0f, 0.5f}}, 32, kBest,
                    engine::TextAlign::Left);

  // The offer sits beside the figure's head, out of the labels' way; hidden until offered.
  engine::Object* offer = Container(root, "SuperClickBox");
  engine::Object* button = UiStyle::Rect(offer, "SuperClick", Center(250, -170, 236, 96));
  // The radius is half the height of 96, which rounds the ends fully.
  auto* pill = button->AddComponent<engine::Image>(UiStyle::kOrange, 48.0f);
  pill->shadow = true;
  pill->outlineColor = UiStyle::Hex(0xFFFFFF, 0.9f);
  pill->outlineWidth = 4.0f;
  panel->SuperClick = button->AddComponent<engine::Button>();
  UiStyle::Icon(button, "Icon", "boost_superboots", Center(-66, 0, 76, 76));
  engine::Text* caption = UiStyle::Label(button, "Label", "SUPER", Center(30, 0, 120, 44), 32, UiStyle::kWhite);
  caption->outlineColor = UiStyle::Hex(0x2B2D42, 0.35f);
  UiStyle::Icon(button, "AdBadge", "icon_ad", Center(104, 40, 44, 44));
  // Hides the button, not its container: showing the offer means activating the object that holds
  // SuperClick.
  button->SetActive(false);
  return root;
}
