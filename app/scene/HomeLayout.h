#pragma once
// The areas of the home screen's layout. Each builds its widgets under `parent` with the
// controller's field names as object names and assigns them to the controller's fields.
// Visibility at start is set afterwards, in one place (BuildHomeScreen).
#include <glm/glm.hpp>

#include "engine/Template.h"

namespace engine {
class Object;
}
class PanelHome;

namespace HomeLayout {

// Controls shown in normal play and in duels: the power and money pills, the settings
// button, the boost countdowns and the duel timer with both duel powers.
void BuildCommonUI(engine::Object* commonUI, PanelHome& home);
// Controls of normal play: the bottom sheet with both dumbbell cards and the sell buttons,
// the side bars (bag, upgrades, duel; boosts) and the tutorial hints of normal play.
void BuildNormalUI(engine::Object* normalUI, PanelHome& home);
// The first-launch setup: title, gender buttons, name field, start button and their hints.
void BuildFirstPanel(engine::Object* firstPanel, PanelHome& home);
// The duel search screen, the tap-to-start overlay and the win and lose panels.
void BuildDuelScreens(engine::Object* parent, PanelHome& home);
// The boost offers, offline earnings, daily gift, rating, upgrades, bag and settings popups.
void BuildPopups(engine::Object* parent, PanelHome& home);
// The upgrade panel (one row per upgrade) and the bag (every dumbbell in a scrolling grid over
// the selected one's details); BuildPopups places them.
void BuildUpgrades(engine::Object* parent, PanelHome& home);
void BuildBag(engine::Object* parent, PanelHome& home);
// The floating gain label: a rect with a big bold text child and the self-hiding animation.
engine::Template FloatingTextTemplate();
// The coins a sale sends from the figure to the money read-out (made on the first sale), and
// the placing of the gains and the tap hint beside the figure.
engine::Template SaleCoinsTemplate();
void PlaceBesideFigure(PanelHome& home);

// What the front-end knows of its screen besides the size: pixels per point (HiDPI, the
// browser's device pixel ratio) and the edges a notch, rounded corners or system bars cover.
struct DeviceFrame {
  float density = 1.0f;
  glm::vec4 safeInsetsPx{0.0f};  // left, bottom, right, top, in screen pixels
};
void SetDeviceFrame(const DeviceFrame& frame);
const DeviceFrame& CurrentDeviceFrame();

// The screen as the layout sees it, in canvas units.
struct ScreenFrame {
  glm::vec2 canvas{1080.0f, 1920.0f};
  glm::vec4 safe{0.0f};  // left, bottom, right, top
  bool landscape = false;
  float textFloor = 0;   // no text is drawn smaller than this
};
constexpr float kMinTextPoints = 12.0f;  // the smallest legible text, in points (pixels at density 1)
constexpr float kSideColumn = 1100.0f;    // landscape: the column of cards and buttons at the right
ScreenFrame ComputeScreenFrame(glm::ivec2 screenPx, const DeviceFrame& device);

// Where the figures stand on the screen for this frame: x = feet, y = top of the head (0 =
// bottom of the screen, 1 = top), z = the middle of the figures across (0 = left, 1 = right).
// The first-launch band keeps both preview figures, raised arms included, clear of the cards.
glm::vec3 FigureView(const ScreenFrame& frame, bool firstLaunch);
// The part of a figure's height its raised arms add above the head (the camera frames the head).
constexpr float kRaisedArmsReach = 0.2f;

// Lays the built home screen out for the screen it is on, again whenever the screen changes:
// portrait at any aspect, landscape with a side column, inside the safe insets, with no text
// under the legible floor.
void AddLayoutAdapter(engine::Object* canvas, PanelHome& home);

}  // namespace HomeLayout
