#pragma once
// The areas of the home screen's layout. Each builds its widgets under `parent` with the
// controller's field names as object names and assigns them to the controller's fields.
// Visibility at start is set afterwards, in one place (BuildHomeScreen).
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

}  // namespace HomeLayout
