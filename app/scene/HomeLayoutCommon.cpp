// Top of the screen: read-outs, settings, boost countdowns and the duel timer.
#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "home/PanelHome.h"

namespace HomeLayout {
namespace {
using namespace UiStyle;

const glm::vec2 kTopLeft{0.0f, 1.0f};

// A white pill with an icon at the left and a big number (the read-out) beside it.
engine::Text* ReadoutPill(engine::Object* parent, const char* pillName, const char* textName, const char* sprite,
                          float x) {
  engine::Image* pill = Panel(parent, pillName, Anchored(kTopLeft, x, -40, 420, 116), kCard, 58, true);
  pill->outlineColor = kSun;
  pill->outlineWidth = 6;
  Icon(pill->object(), std::string(pillName) + "Icon", sprite, Anchored({0.0f, 0.5f}, 12, 0, 100, 100));
  return Label(pill->object(), textName, "0", Anchored({0.0f, 0.5f}, 126, 0, 272, 92), 66, kInk, engine::TextAlign::Left);
}

// A boost countdown: the display object is the text's parent, as the boost routines expect.
engine::Text* Countdown(engine::Object* parent, const char* displayName, const char* textName, const char* sprite,
                        float x, glm::vec4 color) {
  engine::Image* display = Panel(parent, displayName, Anchored(kTopLeft, x, -168, 200, 72), color, 36, true);
  Icon(display->object(), std::string(displayName) + "Icon", sprite, Anchored({0.0f, 0.5f}, 6, 0, 62, 62));
  engine::Text* t = Label(display->object(), textName, "30", Anchored({0.0f, 0.5f}, 78, 0, 112, 62), 48, kWhite,
                          engine::TextAlign::Left);
  t->outlineColor = Hex(0x2B2D42, 0.4f);
  return t;
}

}  // namespace

void BuildCommonUI(engine::Object* commonUI, PanelHome& home) {
  home.Power = ReadoutPill(commonUI, "PowerPill", "Power", "muscle", 30);
  home.Money = ReadoutPill(commonUI, "MoneyPill", "Money", "coin", 470);
  home.ConfigBtn = IconButton(commonUI, "ConfigBtn", "icon_settings", Anchored({1.0f, 1.0f}, -30, -38, 124, 124), kSky);

  // One row under the read-outs, above the duel timer; a boost granted during a duel counts
  // down here too. Two at each side: the figure's name floats up into the middle.
  home.AutoclickCoolDown = Countdown(commonUI, "AutoclickCoolDownDisplay", "AutoclickCoolDown", "boost_autoclick", 24, kPink);
  home.TimeoutDoubleGain = Countdown(commonUI, "TimeoutDoubleGainDisplay", "TimeoutDoubleGain", "boost_doublegain", 236, kSun);
  home.TimeoutDoubleHand = Countdown(commonUI, "TimeoutDoubleHandDisplay", "TimeoutDoubleHand", "boost_doublehand", 644, kGreen);
  home.SuperClickTime = Countdown(commonUI, "SuperClickTimeDisplay", "SuperClickTime", "boost_superboots", 856, kOrange);

  // The duel timer: the seconds in a sun bubble between the two duel powers. PVPTime is a
  // direct child of the display so hiding the display hides all three.
  engine::Object* timer = Rect(commonUI, "PVPTimer", Anchored({0.5f, 1.0f}, 0, -276, 1020, 220));
  engine::Image* mine = Panel(timer, "PowPVPPill", Anchored({0.0f, 0.5f}, 0, 0, 390, 140), kSky, 56, true);
  Label(mine->object(), "PowPVPCaption", "YOU", Anchored({0.5f, 1.0f}, 0, -8, 340, 40), 32, kWhite);
  home.PowPVP = Label(mine->object(), "PowPVP", "0", Anchored({0.5f, 0.0f}, 0, 6, 350, 92), 80, kWhite);
  engine::Image* theirs = Panel(timer, "PowPVPEnemyPill", Anchored({1.0f, 0.5f}, 0, 0, 390, 140), kPink, 56, true);
  Label(theirs->object(), "PowPVPEnemyCaption", "RIVAL", Anchored({0.5f, 1.0f}, 0, -8, 340, 40), 32, kWhite);
  home.PowPVPEnemy = Label(theirs->object(), "PowPVPEnemy", "0", Anchored({0.5f, 0.0f}, 0, 6, 350, 92), 80, kWhite);
  engine::Image* bubble = Panel(timer, "PVPTimeBubble", Center(0, 0, 210, 210), kSun, 105, true);
  bubble->outlineColor = kWhite;
  bubble->outlineWidth = 8;
  home.PVPTime = Label(timer, "PVPTime", "30", Center(0, 0, 180, 130), 104, kInk);
}

}  // namespace HomeLayout
