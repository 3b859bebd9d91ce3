// The duel screens: the search screen with both fighters' cards, the tap-to-start overlay and
// the result panels. The duel stage's two figures stand behind them.
#include "app/scene/CountryFlags.h"
#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "home/MatchingItem.h"
#include "home/PanelHome.h"

namespace HomeLayout {
namespace {
using namespace UiStyle;

// Offsets from this anchor run down from the card's top edge as negative y: -76 is 76 units below
// it, while a positive y rises above the card.
const glm::vec2 kTop{0.5f, 1.0f};

// The widgets that BuildSearch must hand on to PanelHome after building a card. These are plain
// pointers to objects already placed in the card's tree, so the struct can be dropped once they
// are copied.
struct FighterCard {
  engine::Image *male, *female, *item;
  engine::Text *speed, *gain;
  MatchingItem* identity;
};

// The fighter's flag and name under the ribbon, with a loading mark while the fighter is not in.
MatchingItem* BuildIdentity(engine::Object* card, const char* name) {
  // The caller's name goes on the row, and the row itself carries the MatchingItem, so
  // "PlayerIdentity" and "EnemyIdentity" each lead straight to their component.
  engine::Image* row = Panel(card, name, Anchored(kTop, 0, -76, 440, 84), kCardTint, 42);
  MatchingItem* m = row->object()->AddComponent<MatchingItem>();
  // The loading mark and the flag share the left end of the row: the mark spans 24 to 80, inside
  // the flag's 12 to 96. The name starts at 106, which leaves 10 units after the flag.
  m->imgLoading = Icon(row->object(), "imgLoading", "circle", Anchored({0.0f, 0.5f}, 24, 0, 56, 56), kTrack);
  m->imgIconCountry = Icon(row->object(), "imgIconCountry", "circle", Anchored({0.0f, 0.5f}, 12, 0, 84, 84));
  m->txtName = Label(row->object(), "txtName", "Waiting...", Anchored({0.0f, 0.5f}, 106, 0, 320, 64), 40, kInk,
                     engine::TextAlign::Left);
  m->flagTextures = CountryFlagCodes();
  // Keep this equal to the 84 by 84 rect given to imgIconCountry above.
  m->flagSize = {84.0f, 84.0f};  // a flag texture is a square cell holding a 3:2 flag
  return m;
}

// One fighter: name and flag, both portraits in one spot (the gender picks one), lift speed,
// dumbbell and gain.
FighterCard BuildFighter(engine::Object* card, const char* caption, glm::vec4 color, const char* identity,
                         const char* male, const char* female, const char* speed, const char* item, const char* gain) {
  // The empty braces set every pointer to null, so a field that is added but not filled below
  // reads as null instead of garbage.
  FighterCard f{};
  // The ribbon rises 40 above the card's edge and is 100 tall, so it ends 60 below the edge. The
  // identity row starts at 76, leaving a gap of 16.
  engine::Image* ribbon = Panel(card, "Ribbon", Anchored(kTop, 0, 40, 340, 100), color, 50, true);
  Label(ribbon->object(), "Caption", caption, Center(0, 0, 300, 70), 56, kWhite);
  f.identity = BuildIdentity(card, identity);
  engine::Image* well = Panel(card, "PortraitWell", Anchored(kTop, 0, -180, 240, 240), kCardTint, 120);
  // Both portraits are created in the same 220 square and nothing here hides either one. The
  // choice is left to the code that holds the two handles.
  f.male = Icon(well->object(), male, "portrait_male", Center(0, 0, 220, 220));
  f.female = Icon(well->object(), female, "portrait_female", Center(0, 0, 220, 220));
  // The column is packed by hand: the portrait well ends at -420 (180 + 240), this caption runs
  // from -436 to -476, and the speed starts right at -476. Making one of them taller means moving
  // those below it.
  Label(card, "SpeedCaption", "LIFT SPEED", Anchored(kTop, 0, -436, 400, 40), 30, kInkSoft);
  f.speed = Label(card, speed, "1", Anchored(kTop, 0, -476, 400, 64), 56, kInk);
  engine::Image* itemWell = Panel(card, "ItemWell", Anchored({0.0f, 0.0f}, 30, 30, 150, 150), kCardTint, 36);
  f.item = Icon(itemWell->object(), item, "item_1", Center(0, 0, 124, 124));
  Icon(card, "GainIcon", "muscle", Anchored({0.0f, 0.0f}, 196, 110, 56, 56));
  Label(card, "GainCaption", "PER LIFT", Anchored({0.0f, 0.0f}, 196, 60, 220, 40), 30, kInkSoft, engine::TextAlign::Left);
  f.gain = Label(card, gain, "0", Anchored({0.0f, 0.0f}, 258, 106, 180, 64), 50, kOrange, engine::TextAlign::Left);
  return f;
}

// Builds the search screen back to front, backdrop and glow first, then both cards, then the VS
// badge over the seam between them. BuildFighter makes each card with its own object names, and
// the returned pointers are copied into the matching PanelHome fields.
void BuildSearch(engine::Object* parent, PanelHome& home) {
  engine::Object* find = Stretch(parent, "findPanel");
  home.findPanel = find;
  // Under the read-outs the search screen is a screen of its own: the shop below must not show.
  Stretch(find, "Backdrop", {0, 0, 0, 176})->AddComponent<engine::Image>(Hex(0x6A3FD6))->raycastTarget = true;
  Icon(find, "Glow", "glow", Center(0, 100, 1100, 900), Hex(0xB89CFF, 0.45f));
  engine::Text* title = Label(find, "Title", "FINDING A RIVAL...", Anchored(kTop, 30, -226, 760, 100), 70, kWhite);
  title->outlineColor = kInk;
  home.BackBtn3 = IconButton(find, "BackBtn3", "close", Anchored({0.0f, 1.0f}, 30, -206, 120, 120), kPink);

  // The cards mirror each other about the middle. Each is 480 wide and centred 262 away, so its
  // inner edge is at 262 - 240 = 22 and the gap between the cards is 44.
  engine::Object* mine = Card(find, "PlayerCard", Center(-262, 100, 480, 800))->object();
  FighterCard me = BuildFighter(mine, "YOU", kSky, "PlayerIdentity", "PlayerNam", "PlayerNu", "pvpClick", "carryItem",
                                "itemStr");
  // The player's half of the handles; the rival's block below must stay in step with it, or one
  // fighter's data would show on the other's card.
  home.playerMatching = me.identity;
  home.PlayerNam = me.male;
  home.PlayerNu = me.female;
  home.pvpClick = me.speed;
  home.carryItem = me.item;
  home.itemStr = me.gain;

  engine::Object* enemy = Card(find, "EnemyPanel", Center(262, 100, 480, 800))->object();
  // The rival's card root is kept too, so the whole card can be switched without touching the
  // player's.
  home.EnemyPanel = enemy;
  FighterCard them = BuildFighter(enemy, "RIVAL", kPink, "EnemyIdentity", "EnemyNam", "EnemyNu", "pvpClickEnemy",
                                  "enemyItem", "enemyItemStr");
  home.enemyMatching = them.identity;
  home.EnemyNam = them.male;
  home.EnemyNu = them.female;
  home.pvpClickEnemy = them.speed;
  home.enemyItem = them.item;
  home.enemyItemStr = them.gain;

  // An empty holder for the badge and its text: switching vsImg switches both together.
  engine::Object* vs = Rect(find, "vsImg", Center(0, 100, 200, 200));
  // A corner radius of half the side makes a circle. At 200 wide it bridges the 44 gap and
  // overlaps each card by 78.
  engine::Image* badge = Panel(vs, "Badge", Center(0, 0, 200, 200), kSun, 100, true);
  badge->outlineColor = kWhite;
  badge->outlineWidth = 10;
  engine::Text* t = Label(vs, "Text", "VS", Center(0, 0, 170, 120), 96, kOrange);
  t->outlineColor = kInk;
  home.vsImg = vs;

  // Anchored to the bottom edge, from 300 to 480 above it, while the cards hang from the centre.
  // The space between them therefore changes with the screen's height.
  engine::Button* fight = Button(find, "FightBtn", "FIGHT!", At{{0.5f, 0.0f}, {0, 300}, {640, 180}, {0.5f, 0.0f}}, kOrange, 100);
  // The result is used unchecked, so this relies on Button putting its Image on the button's own
  // object.
  fight->object()->GetComponent<engine::Image>()->outlineColor = kSun;
  home.FightBtn = fight;
}

void BuildTapToStart(engine::Object* parent, PanelHome& home) {
  // The first tap anywhere starts the countdown, so nothing here takes presses.
  engine::Object* wait = Stretch(parent, "waitUI");
  Stretch(wait, "Veil")->AddComponent<engine::Image>(Hex(0x101225, 0.3f))->raycastTarget = false;
  // Over the fighters' heads, under the read-outs.
  Icon(wait, "Glow", "glow", Center(0, 460, 900, 420), Hex(0xFFE36E, 0.6f));
  // The title spans 420 to 580 and the subtitle 335 to 405 above the centre; the glow reaches from
  // 250 to 670, behind both.
  engine::Text* t = Label(wait, "Text", "TAP TO START!", Center(0, 500, 960, 160), 116, kWhite);
  t->outlineColor = kInk;
  engine::Text* sub = Label(wait, "Subtitle", "Tap as fast as you can!", Center(0, 370, 900, 70), 52, kWhite);
  sub->outlineColor = kInk;
  home.waitUI = wait;
}

void BuildWin(engine::Object* parent, PanelHome& home) {
  Popup win = MakePopup(parent, "PanelWin", {900, 940}, 0, "YOU WIN!", kGreen);
  home.PanelWin = win.root;
  // The stars stand at x -150, 0 and 150, the middle one 30 higher. At 140 wide they leave 10
  // between them.
  for (int i = 0; i < 3; ++i)
    Icon(win.root, "Star", "star", Center(-150.0f + 150.0f * float(i), i == 1 ? 270.0f : 240.0f, 140, 140), kSun);
  home.EarnPvp = Label(win.root, "EarnPvp", "You Earn 0", Center(0, 110, 800, 100), 68, kInk);
  // Claim first, then the way on: both pairs share the two button slots.
  home.EarnDoublePvpBtn = Button(win.root, "EarnDoublePvpBtn", "x2 CLAIM", Center(0, -70, 660, 160), kGreen, 68);
  home.NothanksEarnDoublePvpBtn = Button(win.root, "NothanksEarnDoublePvpBtn", "Just claim", Center(0, -250, 460, 120), kCardTint, 46, kInkSoft);
  // Same rect as EarnDoublePvpBtn, just as BackBtn repeats the "Just claim" rect. Nothing here
  // hides either pair, so whoever shows one must hide the other.
  home.FightAgainBtn = Button(win.root, "FightAgainBtn", "FIGHT AGAIN", Center(0, -70, 660, 160), kOrange, 68);
  home.BackBtn = Button(win.root, "BackBtn", "HOME", Center(0, -250, 460, 120), kSky, 52);
}

void BuildLose(engine::Object* parent, PanelHome& home) {
  Popup lose = MakePopup(parent, "PanelLose", {900, 900}, 0, "YOU LOSE", kPink);
  home.PanelLose = lose.root;
  Icon(lose.root, "Icon", "icon_duel", Center(0, 230, 190, 190));
  Label(lose.root, "Text", "Your rival was stronger. Rematch?", Center(0, 90, 800, 90), 48, kInk);
  // Exactly one of the two paid rematches is offered, in the same slot.
  home.FightAgainWithMuscleBtn = Button(lose.root, "FightAgainWithMuscleBtn", "REMATCH x2 MUSCLE", Center(0, -80, 740, 160), kGreen, 54);
  home.FightAgainWithDoubleBtn = Button(lose.root, "FightAgainWithDoubleBtn", "REMATCH 2 HANDS", Center(0, -80, 740, 160), kGreen, 54);
  // The loop reads the buttons back from home, so it has to come after both assignments above.
  for (engine::Button* b : {home.FightAgainWithMuscleBtn.get(), home.FightAgainWithDoubleBtn.get()}) {
    engine::Image* badge = Panel(b->object(), "AdBadge", Anchored({1.0f, 1.0f}, 18, 18, 68, 68), kWhite, 34, true);
    Icon(badge->object(), "AdIcon", "icon_ad", Center(0, 0, 46, 46));
  }
  // Each way home has its own field: BackBtn on the win panel, BackBtn2 here and BackBtn3 on the
  // search screen.
  home.BackBtn2 = Button(lose.root, "BackBtn2", "HOME", Center(0, -260, 460, 120), kSky, 52);
}

}  // namespace

// The screens become siblings under one parent, in this order, with the result panels after the
// search screen they cover. The builders store handles in home and attach no listeners themselves,
// so the buttons must be wired afterwards.
void BuildDuelScreens(engine::Object* parent, PanelHome& home) {
  BuildSearch(parent, home);
  BuildTapToStart(parent, home);
  BuildWin(parent, home);
  BuildLose(parent, home);
}

}  // namespace HomeLayout
