// The shop's popups: the bag (a scrolling grid of every dumbbell over the selected one's
// details) and the upgrade panel (one row per upgrade).
#include <string>

#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "home/BagItem.h"
#include "home/BagPanel.h"
#include "home/PanelHome.h"
#include "home/UpgradeContent.h"
#include "ui/widgets/ScrollGrid.h"

namespace HomeLayout {
namespace {
using namespace UiStyle;

// The bag's card, in units from the screen centre. The renderer does not clip, so the grid's
// viewport has opaque bands of the card's own white above and below it, each taller than a
// cell, drawn over the grid.
constexpr glm::vec2 kBagCard{980, 1480};
constexpr float kBagTop = kBagCard.y / 2, kBagBottom = -kBagCard.y / 2;
constexpr glm::vec2 kCell{208, 230};
constexpr float kCellGap = 16;
constexpr float kGridTop = kBagTop - kCell.y, kGridBottom = -330, kGridWidth = 880;
constexpr float kDetailHeight = 360, kDetailBottom = kBagBottom + 30;
constexpr float kUpgradeCard = 960, kUpgradeRow = 230;

// A pill badge at the foot of an entry.
engine::Object* Badge(engine::Object* parent, const char* name, glm::vec4 color) {
  return Panel(parent, name, Anchored({0.5f, 0.0f}, 0, 16, 180, 48), color, 24)->object();
}

// One bag entry: the tinted background (its own image, a frame around the face), the unlocked
// content with the price, owned and equipped badges, and the locked cover.
engine::Object* BagEntry(engine::Scene&, engine::Object* parent) {
  engine::Image* back = Panel(parent, "BagItem", Center(0, 0, kCell.x, kCell.y), kWhite, 36, true, true);
  engine::Object* root = back->object();
  root->SetActive(false);  // configured first: the entry wires itself when it is shown
  root->AddComponent<engine::Button>();
  Panel(root, "Face", Center(0, 0, kCell.x - 16, kCell.y - 16), kCardTint, 30);

  engine::Object* unlocked = Rect(root, "UnLockObject", Center(0, 0, kCell.x, kCell.y));
  engine::Image* sprite = Icon(unlocked, "ImgSprite", "item_1", Anchored({0.5f, 1.0f}, 0, -16, 112, 112));
  engine::Text* name = Label(unlocked, "ItemName", "Dumbbell", Anchored({0.5f, 0.0f}, 0, 66, 188, 50), 26, kInk);
  name->wrap = true;
  engine::Object* cost = Badge(unlocked, "ItemCost", kSun);
  Icon(cost, "Coin", "coin", Anchored({0.0f, 0.5f}, 8, 0, 38, 38));
  engine::Text* price = Label(cost, "ItemCostText", "0", Anchored({0.0f, 0.5f}, 50, 0, 122, 40), 30, kInk);
  engine::Object* owned = Badge(unlocked, "ItemOwned", kSky);
  Label(owned, "Label", "OWNED", Center(0, 0, 160, 40), 28, kWhite);
  engine::Object* selected = Badge(unlocked, "ItemSelected", kGreen);
  Icon(selected, "Check", "check", Anchored({0.0f, 0.5f}, 10, 0, 34, 34));
  Label(selected, "Label", "IN HAND", Anchored({0.0f, 0.5f}, 46, 0, 126, 40), 26, kWhite);

  engine::Object* locked = Rect(root, "LockObject", Center(0, 0, kCell.x, kCell.y));
  Panel(locked, "Cover", Center(0, 0, kCell.x - 16, kCell.y - 16), kGrey, 30);
  Icon(locked, "Lock", "lock", Center(0, 10, 96, 96), Hex(0xFFFFFF, 0.9f));

  BagItem* entry = root->AddComponent<BagItem>();
  entry->ImgSprite = sprite;
  entry->ItemName = name;
  entry->ItemCostText = price;
  entry->ItemCost = cost;
  entry->ItemOwned = owned;
  entry->ItemSelected = selected;
  entry->LockObject = locked;
  entry->UnLockObject = unlocked;
  root->SetActive(true);
  return root;
}

// The selected dumbbell: its sprite, name and gain, and one of equip / equipped / buy + ad.
engine::Object* BuildBagDetail(engine::Object* root, BagPanel& panel) {
  engine::Object* detail =
      Panel(root, "Detail", Center(0, kDetailBottom + kDetailHeight / 2, 900, kDetailHeight), kCardTint, 40)->object();
  engine::Image* well = Panel(detail, "SelectedWell", Anchored({0.0f, 0.5f}, 24, 0, 220, 220), kWhite, 44);
  panel.SelectedItem = Icon(well->object(), "SelectedItem", "item_1", Center(0, 0, 190, 190));
  panel.SelectedName =
      Label(detail, "SelectedName", "Dumbbell", Anchored({0.0f, 1.0f}, 270, -30, 600, 70), 54, kInk, engine::TextAlign::Left);
  panel.SelectedGain = Label(detail, "SelectedGain", "Gain muscle 0", Anchored({0.0f, 1.0f}, 270, -106, 600, 56), 42,
                             kOrange, engine::TextAlign::Left);
  const At action = Anchored({0.0f, 0.0f}, 270, 30, 430, 130);
  panel.EquipBtn = Button(detail, "EquipBtn", "EQUIP", action, kSky, 60);
  engine::Image* equipped = Panel(detail, "Equiped", action, kGreen, 65, true);
  Icon(equipped->object(), "Check", "check", Anchored({0.0f, 0.5f}, 24, 0, 80, 80));
  Label(equipped->object(), "Label", "EQUIPPED", Anchored({0.0f, 0.5f}, 116, 0, 290, 70), 52, kWhite,
        engine::TextAlign::Left);
  panel.Equiped = equipped->object();
  // Blue while the money pays, red when it does not (the bag tints it).
  panel.CostBtn = Button(detail, "CostBtn", "", action, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  Icon(panel.CostBtn->object(), "Coin", "coin", Anchored({0.0f, 0.5f}, 20, 0, 72, 72));
  engine::Text* cost = Label(panel.CostBtn->object(), "SelectedCost", "0", Anchored({0.0f, 0.5f}, 104, 0, 306, 70), 50,
                             kWhite, engine::TextAlign::Left);
  cost->outlineColor = Hex(0x2B2D42, 0.35f);
  panel.SelectedCost = cost;
  panel.AdsBtn = IconButton(detail, "AdsBtn", "icon_ad", Anchored({1.0f, 0.0f}, -24, 30, 150, 130), kSky);
  return detail;
}

// One upgrade row: icon, name, the next level's value, the price on the buy button and the ad
// button, with the row's controller for `type`.
void UpgradeRow(engine::Object* root, UpgradeContent::UpgradeType type, const char* title, const char* sprite, float y) {
  engine::Object* row =
      Panel(root, std::string("Upgrade") + GameConstant::UpgradeTypeName(type), Center(0, y, 860, kUpgradeRow), kCardTint, 40)
          ->object();
  engine::Image* well = Panel(row, "IconWell", Anchored({0.0f, 0.5f}, 20, 0, 170, 170), kWhite, 40);
  Icon(well->object(), "Icon", sprite, Center(0, 0, 130, 130));
  Label(row, "Title", title, Anchored({0.0f, 1.0f}, 210, -16, 620, 64), 48, kInk, engine::TextAlign::Left);
  engine::Object* next = Rect(row, "NextInfo", Anchored({0.0f, 0.0f}, 210, 30, 240, 80));
  Label(next, "NextCaption", "NEXT", Anchored({0.0f, 0.5f}, 0, 0, 100, 44), 32, kInkSoft, engine::TextAlign::Left);
  engine::Text* value =
      Label(next, "ValueUpgradeText", "1", Anchored({0.0f, 0.5f}, 96, 0, 136, 60), 50, kOrange, engine::TextAlign::Left);
  engine::Image* maxed = Panel(row, "Maxed", Anchored({0.0f, 0.0f}, 210, 40, 220, 60), kGreen, 30);
  Label(maxed->object(), "Label", "MAX LEVEL", Center(0, 0, 200, 44), 34, kWhite);
  // White while the money pays, red when it does not (the row tints it): a dark frame and
  // dark text read on both.
  engine::Button* buy = Button(row, "BuyUpgrade", "", Anchored({1.0f, 0.0f}, -170, 18, 250, 120), UpgradeContent::kCanPay);
  engine::Image* face = buy->object()->GetComponent<engine::Image>();
  face->outlineColor = Hex(0x2B2D42, 0.25f);
  face->outlineWidth = 5;
  Icon(buy->object(), "Coin", "coin", Anchored({0.0f, 0.5f}, 16, 0, 60, 60));
  engine::Text* cost =
      Label(buy->object(), "CostText", "0", Anchored({0.0f, 0.5f}, 82, 0, 156, 66), 48, kInk, engine::TextAlign::Left);
  engine::Button* ad = IconButton(row, "ViewAds", "icon_ad", Anchored({1.0f, 0.0f}, -20, 18, 136, 120), kSky);

  UpgradeContent* content = row->AddComponent<UpgradeContent>();
  content->type = type;
  content->CostText = cost;
  content->ValueUpgradeText = value;
  content->NextInfo = next;
  content->Maxed = maxed->object();
  content->BuyUpgrade = buy;
  content->ViewAds = ad;
}

}  // namespace

void BuildUpgrades(engine::Object* parent, PanelHome& home) {
  Popup up = MakePopup(parent, "UpgradePanel", {960, kUpgradeCard}, 0, "UPGRADES", kSkyDeep);
  // Hidden before the rows get their controllers: each wires itself when first shown.
  up.root->SetActive(false);
  home.UpgradePanel = up.root;
  home.UpgradeClose = IconButton(up.root, "UpgradeClose", "close", Center(440, kUpgradeCard / 2 - 70, 124, 124), kPink);
  // Under the ribbon (90 units into the card) with equal margins above and below.
  const float pitch = kUpgradeRow + 30, middle = -45;
  UpgradeRow(up.root, UpgradeContent::UpgradeType::LIFT, "Lift speed", "boost_autoclick", middle + pitch);
  UpgradeRow(up.root, UpgradeContent::UpgradeType::EARN, "Earn bonus", "muscle", middle);
  UpgradeRow(up.root, UpgradeContent::UpgradeType::OFFBONUS, "Offline bonus", "coin", middle - pitch);
}

void BuildBag(engine::Object* parent, PanelHome& home) {
  Popup bag = MakePopup(parent, "BagPanel", kBagCard, 0, "BAG", kPurple);
  bag.root->SetActive(false);  // configured first, then made as a scene loads it (below)
  home.BagPanel = bag.root;

  // The grid of every dumbbell ("container" holds the entries).
  engine::Object* viewport = Rect(bag.root, "BagGrid", Center(0, (kGridTop + kGridBottom) / 2, kGridWidth, kGridTop - kGridBottom));
  viewport->AddComponent<engine::Image>(glm::vec4(0.0f))->raycastTarget = true;  // a drag between cells scrolls too
  engine::Object* container = Rect(viewport, "container", Anchored({0.0f, 1.0f}, 0, 0, kGridWidth, 0));
  auto* grid = viewport->AddComponent<ui::ScrollGrid>();
  grid->content = container->GetComponent<engine::RectTransform>();
  grid->columns = 4;
  grid->cellSize = kCell;
  grid->spacing = {kCellGap, kCellGap};
  grid->padding = {(kGridWidth - 4 * kCell.x - 3 * kCellGap) / 2, 8};

  // The bands over the grid's overflow, in the card's white, taking presses; the title ribbon
  // goes back on top of the upper one.
  Panel(bag.root, "GridCoverTop", Center(0, (kGridTop + kBagTop) / 2, kBagCard.x, kBagTop - kGridTop), kCard, kRadiusCard,
        false, true);
  Panel(bag.root, "GridCoverBottom", Center(0, (kGridBottom + kBagBottom) / 2, kBagCard.x, kGridBottom - kBagBottom), kCard,
        kRadiusCard, false, true);
  if (engine::Object* ribbon = bag.card->object()->FindChild("Ribbon")) {
    ribbon->SetParent(bag.root, false);
    ribbon->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, kBagTop + 60}, {kBagCard.x * 0.78f, 150},
                                                         {0.5f, 1.0f});
  }

  BagPanel* panel = bag.root->AddComponent<BagPanel>();
  BuildBagDetail(bag.root, *panel);
  panel->CloseBtn = IconButton(bag.root, "CloseBtn", "close", Center(450, kBagTop - 70, 124, 124), kPink);
  panel->container = container;
  panel->entryTemplate = BagEntry;
  engine::Ref<ui::ScrollGrid> scroll(grid);
  panel->RevealEntry = [scroll](engine::Object* entry) {
    if (scroll) scroll->Reveal(entry);
  };
  // Shown and hidden once, as a scene loads it: the bag wires itself now and that first hide
  // makes no sound.
  bag.root->SetActive(true);
  bag.root->SetActive(false);
}

}  // namespace HomeLayout
