// The first-launch setup. The two preview figures stand on the stage behind it, so the panel
// keeps the middle clear: the title card and the gender buttons on top, the name card at the
// bottom; the camera stands the figures in between (HomeLayout::FigureView).
#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "home/PanelHome.h"

namespace HomeLayout {
namespace {
using namespace UiStyle;

const glm::vec2 kBottom{0.5f, 0.0f};

engine::Button* GenderButton(engine::Object* parent, const char* name, const char* sprite, const char* caption, float x,
                             glm::vec4 color) {
  engine::Button* b = Button(parent, name, "", At{{0.5f, 1.0f}, {x, -300}, {330, 240}, {0.5f, 1.0f}}, color);
  engine::Image* well = Panel(b->object(), "PortraitWell", Anchored({0.5f, 1.0f}, 0, -16, 166, 166), kWhite, 83);
  Icon(well->object(), "Portrait", sprite, Center(0, 0, 146, 146));
  engine::Text* t = Label(b->object(), "Label", caption, Anchored(kBottom, 0, 8, 300, 56), 50, kWhite);
  t->outlineColor = Hex(0x2B2D42, 0.35f);
  return b;
}

}  // namespace

void BuildFirstPanel(engine::Object* firstPanel, PanelHome& home) {
  engine::Image* title = Card(firstPanel, "TitleCard", Anchored({0.5f, 1.0f}, 0, -70, 920, 220));
  Label(title->object(), "Title", "CREATE YOUR LIFTER", Anchored({0.5f, 1.0f}, 0, -30, 860, 96), 74, kSkyDeep);
  Label(title->object(), "Subtitle", "Pick a look and a name", Anchored({0.5f, 0.0f}, 0, 30, 860, 56), 40, kInkSoft);

  home.Gender1 = GenderButton(firstPanel, "Gender1", "portrait_male", "BOY", -240, kSky);
  home.Gender2 = GenderButton(firstPanel, "Gender2", "portrait_female", "GIRL", 240, kPink);

  engine::Image* card = Card(firstPanel, "NameCard", At{kBottom, {0, 170}, {1000, 590}, kBottom});
  engine::Object* c = card->object();
  Label(c, "NameCaption", "YOUR NAME", Anchored({0.5f, 1.0f}, 0, -24, 860, 52), 40, kInkSoft);
  home.Playername = Input(c, "Playername", Anchored({0.5f, 1.0f}, 0, -90, 860, 130));
  engine::Button* start = Button(c, "StartGameBtn", "START", At{kBottom, {0, 40}, {660, 170}, kBottom}, kOrange, 96);
  engine::Image* look = start->object()->GetComponent<engine::Image>();
  look->outlineColor = kSun;
  look->outlineWidth = 10;
  home.StartGameBtn = start;

  // Both hints use the gap between the field and the button; they are never up together.
  HintSpec name;
  name.text = "Type your name";
  name.bubble = At{kBottom, {0, 226}, {520, 90}, kBottom};
  name.arrow = true;
  name.arrowAt = At{kBottom, {0, 314}, {64, 54}, kBottom};
  home.Tutorial_name = Hint(c, "Tutorial_name", name);

  HintSpec go;
  go.text = "Ready? Tap START!";
  go.bubble = At{kBottom, {0, 226}, {520, 90}, kBottom};
  go.halo = true;
  go.haloAt = At{kBottom, {0, 125}, {820, 300}, {0.5f, 0.5f}};
  home.Tutorial_start = Hint(c, "Tutorial_start", go);
}

}  // namespace HomeLayout
