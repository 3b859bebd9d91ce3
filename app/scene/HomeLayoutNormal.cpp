// Bottom of the screen in normal play: the card sheet, the sell buttons, the side bars and the
// hints of normal play. The stage between the top read-outs and the sheet stays clear for the
// figure.
#include "app/scene/AdOverlay.h"
#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "home/PanelHome.h"

namespace HomeLayout {
namespace {
using namespace UiStyle;

constexpr float kBannerHeight = kAdBannerHeight;  // the ad banner's strip at the very bottom
constexpr float kSheetHeight = 800;   // cards and sell buttons, banner strip included
constexpr float kCardBottom = kBannerHeight + 20;
constexpr float kCardHeight = 400;
constexpr float kSideButton = 150;
const float kSideRows[] = {940, 1150, 1360};  // centres of the side buttons, from the bottom

const glm::vec2 kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f}, kBottom{0.5f, 0.0f};
const glm::vec2 kCardTop{0.5f, 1.0f}, kLeft{0.0f, 1.0f};

At FromBottom(glm::vec2 anchor, float x, float centreY, float w, float h) {
  return At{anchor, {x, centreY}, {w, h}, {anchor.x, 0.5f}};
}

// A small "watch an ad" badge on the top-right corner of a button.
void AdBadge(engine::Object* button) {
  engine::Image* badge = Panel(button, "AdBadge", Anchored({1.0f, 1.0f}, 18, 18, 64, 64), kWhite, 32, true);
  Icon(badge->object(), "AdIcon", "icon_ad", Center(0, 0, 44, 44));
}

engine::Button* SideButton(engine::Object* parent, const char* name, const char* sprite, const char* caption,
                           glm::vec2 edge, int row, glm::vec4 color) {
  const float x = edge.x == 0 ? 30 : -30;
  engine::Button* b = IconButton(parent, name, sprite, FromBottom(edge, x, kSideRows[row], kSideButton, kSideButton), color);
  Caption(b->object(), caption, Anchored({0.5f, 0.0f}, 0, -48, 200, 44));
  return b;
}

// An icon and a value on one line of a dumbbell card.
engine::Text* StatRow(engine::Object* card, const char* name, const char* sprite, float top, glm::vec4 color) {
  Icon(card, std::string(name) + "Icon", sprite, Anchored(kLeft, 200, top, 56, 56));
  return Label(card, name, "0", Anchored(kLeft, 266, top + 2, 220, 60), 50, color, engine::TextAlign::Left);
}

engine::Image* ItemIcon(engine::Object* card, const char* name, const char* sprite) {
  engine::Image* well = Panel(card, std::string(name) + "Well", Anchored(kLeft, 24, -78, 160, 160), kCardTint, 40);
  return Icon(well->object(), name, sprite, Center(0, 0, 132, 132));
}

// A dumbbell card's frame: its header, the dumbbell's picture and name (PREFIX + "Header",
// "Img", "Name"), in the bottom row's left or right place.
struct DumbbellCard {
  engine::Object* card;
  engine::Image* img;
  engine::Text* name;
};

DumbbellCard BuildDumbbellCard(engine::Object* normalUI, const char* cardName, const std::string& prefix,
                               const char* header, const char* sprite, bool left) {
  const At place = left ? At{kBottomLeft, {24, kCardBottom}, {504, kCardHeight}, kBottomLeft}
                        : At{kBottomRight, {-24, kCardBottom}, {504, kCardHeight}, kBottomRight};
  engine::Object* c = Card(normalUI, cardName, place)->object();
  Label(c, prefix + "Header", header, Anchored(kCardTop, 0, -18, 460, 48), 34, kInkSoft);
  engine::Image* img = ItemIcon(c, (prefix + "Img").c_str(), sprite);
  engine::Text* name = Label(c, prefix + "Name", "Dumbbell", Anchored(kLeft, 200, -84, 286, 64), 46, kInk, engine::TextAlign::Left);
  return {c, img, name};
}

void BuildCurrentCard(engine::Object* normalUI, PanelHome& home) {
  const DumbbellCard now = BuildDumbbellCard(normalUI, "NowItemCard", "NowItem", "YOUR DUMBBELL", "item_1", true);
  engine::Object* c = now.card;
  home.NowItemImg = now.img;
  home.NowItemName = now.name;
  home.NowItemPowPerLift = StatRow(c, "NowItemPowPerLift", "muscle", -160, kOrange);
  Label(c, "NowItemPerLift", "per lift", Anchored(kLeft, 266, -214, 220, 40), 30, kInkSoft, engine::TextAlign::Left);
  home.LiftingFill = Gauge(c, "LiftingFill", Anchored({0.5f, 0.0f}, 0, 32, 456, 64), kGreen);
  // The caption rides on the gauge, so it never meets "per lift" whatever the text sizes.
  Label(c, "LiftingCaption", "LIFT", At{{0.5f, 0.0f}, {0, 64}, {420, 44}, {0.5f, 0.5f}}, 34, kInk);
}

// In the next card's place once every dumbbell is owned: the best one, marked as the top of the
// list, with nothing to press.
void BuildLastItemCard(engine::Object* normalUI, PanelHome& home) {
  const DumbbellCard top = BuildDumbbellCard(normalUI, "NextItemMax", "NextItemMax", "TOP DUMBBELL", "item_1", false);
  engine::Object* c = top.card;
  home.NextItemMax = c;
  home.NextItemMaxImg = top.img;
  home.NextItemMaxName = top.name;
  // A flat tinted band, not a button: nothing here can be pressed.
  engine::Image* badge = Panel(c, "MaxBadge", At{{0.5f, 0.0f}, {0, 24}, {456, 120}, {0.5f, 0.0f}}, Hex(0xE2F6E2), 30);
  Icon(badge->object(), "Check", "check", Anchored({0.0f, 0.5f}, 28, 0, 72, 72), Hex(0x2E9E3E));
  Label(badge->object(), "Label", "ALL OWNED", Anchored({0.0f, 0.5f}, 112, 0, 320, 76), 52, Hex(0x2E9E3E));
}

void BuildNextCard(engine::Object* normalUI, PanelHome& home) {
  const DumbbellCard next = BuildDumbbellCard(normalUI, "NextItem", "NextItem", "NEXT DUMBBELL", "item_2", false);
  engine::Object* c = next.card;
  home.NextItem = c;
  home.NextItemImg = next.img;
  home.NextItemName = next.name;
  home.NextItemPowPerLift = StatRow(c, "NextItemPowPerLift", "muscle", -140, kOrange);
  home.NextItemCost = StatRow(c, "NextItemCost", "coin", -194, kInk);
  // The two buy buttons share one spot: exactly one of them is shown.
  const At buy{kBottomLeft, {20, 14}, {310, 120}, kBottomLeft};
  home.NextItemBtnBuyEnough = Button(c, "NextItemBtnBuyEnough", "BUY", buy, kGreen, 60);
  home.NextItemBtnBuyNotEnough = Button(c, "NextItemBtnBuyNotEnough", "BUY", buy, kGrey, 60);
  home.NextItemAds = IconButton(c, "NextItemAds", "icon_ad", At{kBottomRight, {-20, 14}, {144, 120}, kBottomRight}, kSky);
}

void BuildSellRow(engine::Object* normalUI, PanelHome& home) {
  // Centre pivot: the sell pulse scales the button about its middle.
  engine::Button* sell = Button(normalUI, "BtnSell", "SELL", At{kBottom, {0, 685}, {520, 170}, {0.5f, 0.5f}}, kOrange, 88);
  engine::Image* look = sell->object()->GetComponent<engine::Image>();
  look->outlineColor = kSun;
  look->outlineWidth = 10;
  Icon(sell->object(), "SellCoin", "coin", Anchored({0.0f, 0.5f}, 40, 0, 96, 96));
  if (auto* label = sell->object()->FindChild("Label")->GetComponent<engine::RectTransform>())
    label->anchoredPosition.x = 50;
  home.BtnSell = sell;

  engine::Button* five = Button(normalUI, "Btn5Sell", "x5", At{kBottom, {400, 685}, {220, 150}, {0.5f, 0.5f}}, kSun, 72, kInk);
  AdBadge(five->object());
  home.Btn5Sell = five;
}

void BuildSideBars(engine::Object* normalUI, PanelHome& home) {
  home.ShowBagPanel = SideButton(normalUI, "ShowBagPanel", "icon_bag", "BAG", kBottomLeft, 0, kPurple);
  home.ShowUpgradePanel = SideButton(normalUI, "ShowUpgradePanel", "icon_upgrade", "UPGRADE", kBottomLeft, 1, kSky);
  engine::Image* badge = Panel(home.ShowUpgradePanel->object(), "CanUpgrade", Anchored({1.0f, 1.0f}, 20, 20, 70, 70), kPink, 35, true);
  badge->outlineColor = kWhite;
  badge->outlineWidth = 6;
  home.CanUpgrade = badge->object();
  home.CanUpgradeNumber = Label(badge->object(), "CanUpgradeNumber", "1", Center(0, 0, 60, 56), 42, kWhite);

  // The locked look of the duel button sits in the same spot until the duel unlocks.
  home.PVPBtn = SideButton(normalUI, "PVPBtn", "icon_duel", "DUEL", kBottomLeft, 2, kOrange);
  engine::Image* fake = Panel(normalUI, "PVPBtnFake", FromBottom(kBottomLeft, 30, kSideRows[2], kSideButton, kSideButton), kGrey,
                              kSideButton * 0.32f, true, true);
  Icon(fake->object(), "Icon", "icon_duel", Center(0, 0, 102, 102), Hex(0xFFFFFF, 0.55f));
  Icon(fake->object(), "Lock", "lock", Anchored({1.0f, 1.0f}, 14, 14, 64, 64));
  Caption(fake->object(), "ITEM 5", Anchored({0.5f, 0.0f}, 0, -48, 200, 44));
  home.PVPBtnFake = fake->object();

  home.AutoclickBoots = SideButton(normalUI, "AutoclickBoots", "boost_autoclick", "AUTO", kBottomRight, 0, kPink);
  home.DoubleGainBtn = SideButton(normalUI, "DoubleGainBtn", "boost_doublegain", "x2 GAIN", kBottomRight, 1, kSun);
  home.DoubleHandBtn = SideButton(normalUI, "DoubleHandBtn", "boost_doublehand", "2 HANDS", kBottomRight, 2, kGreen);
  for (engine::Button* b : {home.AutoclickBoots.get(), home.DoubleGainBtn.get(), home.DoubleHandBtn.get()}) AdBadge(b->object());
}

void BuildHints(engine::Object* normalUI, PanelHome& home) {
  HintSpec sell;
  sell.text = "Tap SELL to turn muscle into coins!";
  sell.bubble = At{kBottom, {0, 860}, {600, 120}, {0.5f, 0.5f}};
  sell.halo = true;
  sell.haloAt = At{kBottom, {0, 685}, {640, 290}, {0.5f, 0.5f}};
  home.Tutorial1 = Hint(normalUI, "Tutorial1", sell);

  HintSpec buy;
  buy.text = "Buy a heavier dumbbell!";
  buy.bubble = At{kBottomRight, {-44, kCardBottom + 250}, {460, 120}, {1.0f, 0.0f}};
  buy.halo = true;
  buy.haloAt = At{kBottomRight, {-353, kCardBottom + 82}, {420, 220}, {0.5f, 0.5f}};
  home.Tutorial2 = Hint(normalUI, "Tutorial2", buy);

  HintSpec duel;
  duel.text = "Duels are open: fight a rival!";
  duel.bubble = At{kBottomLeft, {210, kSideRows[2]}, {430, 140}, {0.0f, 0.5f}};
  duel.halo = true;
  duel.haloAt = At{kBottomLeft, {105, kSideRows[2]}, {260, 260}, {0.5f, 0.5f}};
  home.Tutorial3 = Hint(normalUI, "Tutorial3", duel);

  engine::Object* tap = Stretch(normalUI, "Tutorial_Click");
  Icon(tap, "Halo", "glow", At{kBottom, {0, 1200}, {420, 420}, {0.5f, 0.5f}}, Hex(0xFFE36E, 0.7f));
  Icon(tap, "Ring", "circle", At{kBottom, {0, 1200}, {180, 180}, {0.5f, 0.5f}}, Hex(0xFFFFFF, 0.85f));
  engine::Text* t = Label(tap, "Text", "TAP TO LIFT!", At{kBottom, {0, 1400}, {700, 120}, {0.5f, 0.5f}}, 96, kWhite);
  t->outlineColor = kInk;
  home.Tutorial_Click = tap;
}

}  // namespace

void BuildNormalUI(engine::Object* normalUI, PanelHome& home) {
  // The sheet behind the cards keeps taps on the card area from lifting.
  engine::Image* sheet = Panel(normalUI, "BottomSheet", At{}, Hex(0xEAF6FF), 64, true, true);
  auto* rt = sheet->object()->GetComponent<engine::RectTransform>();
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = {1.0f, 0.0f};
  rt->pivot = {0.5f, 0.0f};
  rt->anchoredPosition = {0.0f, -64.0f};  // rounded top only: the lower corners sit off screen
  rt->sizeDelta = {0.0f, kSheetHeight + 64.0f};
  engine::Object* banner = Rect(normalUI, "BannerSpace", At{kBottom, {0, 0}, {1080, kBannerHeight}, kBottom});
  banner->GetComponent<engine::RectTransform>()->anchorMin = {0.0f, 0.0f};
  banner->GetComponent<engine::RectTransform>()->anchorMax = {1.0f, 0.0f};
  banner->GetComponent<engine::RectTransform>()->sizeDelta = {0.0f, kBannerHeight};

  BuildCurrentCard(normalUI, home);
  BuildNextCard(normalUI, home);
  BuildLastItemCard(normalUI, home);
  BuildSellRow(normalUI, home);
  BuildSideBars(normalUI, home);
  BuildHints(normalUI, home);
}

}  // namespace HomeLayout
