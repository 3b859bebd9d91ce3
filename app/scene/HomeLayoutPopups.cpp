// The popups of the home screen. Each is a modal root with a veil and a card; the buttons and
// texts that the game finds by their parent (offer buttons, no-thanks buttons, the offline
// text) are direct children of the popup root.
#include <string>

#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "home/ConfigPanel.h"
#include "home/PanelHome.h"
#include "home/PanelSettingController.h"
#include "home/RateUs.h"

namespace HomeLayout {
namespace {
using namespace UiStyle;

// The badge is a child of the button, so it moves, scales and hides with it. The 18 offsets push
// it out past the button's top-right corner.
void AdBadge(engine::Object* button) {
  engine::Image* badge = Panel(button, "AdBadge", Anchored({1.0f, 1.0f}, 18, 18, 68, 68), kWhite, 34, true);
  Icon(badge->object(), "AdIcon", "icon_ad", Center(0, 0, 46, 46));
}

// Only the height and the words vary between popups; the offline popup passes "Just claim" because
// declining there still pays out.
engine::Button* NoThanks(engine::Object* root, const char* name, float y, const char* text = "No, thanks") {
  return Button(root, name, text, Center(0, y, 420, 120), kCardTint, 46, kInkSoft);
}

// The two buttons a boost popup hands back; its icon and pitch are fixed when it is built and need
// no handle.
struct Offer {
  engine::Button *take, *decline;
};

// Builds a whole boost popup but returns just its buttons. The popup root is reached as their
// parent, so both must stay direct children of it: wrapping them in a row or a panel would break
// that.
Offer BoostOffer(engine::Object* parent, const char* popupName, const char* title, const char* sprite,
                 const char* pitch, glm::vec4 color, const char* takeName, const char* declineName) {
  Popup p = MakePopup(parent, popupName, {860, 920}, 0, title, color);
  Icon(p.root, "Glow", "glow", Center(0, 180, 420, 420), Hex(0xFFE36E, 0.7f));
  Icon(p.root, "Icon", sprite, Center(0, 180, 250, 250));
  engine::Text* t = Label(p.root, "Pitch", pitch, Center(0, -10, 760, 120), 50, kInk);
  // Lets a longer pitch run onto a second line within the 120 high box.
  t->wrap = true;
  Offer o;
  // The button covers -245 to -95 and the decline button below covers -390 to -270, which leaves
  // 25 between them.
  o.take = Button(p.root, takeName, "GET IT!", Center(0, -170, 600, 150), kGreen, 68);
  AdBadge(o.take->object());
  o.decline = NoThanks(p.root, declineName, -330);
  return o;
}

void BuildBoostOffers(engine::Object* parent, PanelHome& home) {
  // The names differ by two letters: "AutoClickPopup" is the popup, while "AutoClickPop" and the
  // home field of that name are its take button. The other boosts follow the same pattern.
  Offer a = BoostOffer(parent, "AutoClickPopup", "AUTO CLICK", "boost_autoclick", "Lift twice as fast for 30 seconds!",
                       kPink, "AutoClickPop", "noThankAutoClick");
  home.AutoClickPop = a.take;
  home.noThankAutoClick = a.decline;
  Offer g = BoostOffer(parent, "DoubleGainPopup", "DOUBLE GAIN", "boost_doublegain",
                       "Double muscle for every lift for 30 seconds!", kSun, "DoubleGainPop", "noThankDoubleGain");
  home.DoubleGainPop = g.take;
  home.noThankDoubleGain = g.decline;
  Offer h = BoostOffer(parent, "DoubleHandPopup", "DOUBLE HAND", "boost_doublehand",
                       "Lift with both hands for 30 seconds!", kGreen, "DoubleHandPop", "noThankDoubleHand");
  home.DoubleHandPop = h.take;
  home.noThankDoubleHand = h.decline;

  // Built by hand, not through BoostOffer, because its picture, name and gain are stored in home
  // so that they can be changed. Two text lines replace the pitch, so the card is 60 taller and
  // the buttons sit 30 lower.
  Popup s = MakePopup(parent, "SuperLiftPopup", {860, 980}, 0, "SUPER LIFT", kOrange);
  Icon(s.root, "Glow", "glow", Center(0, 200, 420, 420), Hex(0xFFE36E, 0.7f));
  home.SuperliftSprite = Icon(s.root, "SuperliftSprite", "item_3", Center(0, 200, 240, 240));
  home.SuperliftName = Label(s.root, "SuperliftName", "Dumbbell", Center(0, 30, 760, 80), 60, kInk);
  home.SuperliftPow = Label(s.root, "SuperliftPow", "Muscle gain 0", Center(0, -50, 760, 64), 46, kOrange);
  home.SuperLiftPop = Button(s.root, "SuperLiftPop", "GET IT!", Center(0, -200, 600, 150), kGreen, 68);
  AdBadge(home.SuperLiftPop->object());
  home.noThankSuperLift = NoThanks(s.root, "noThankSuperLift", -360);
}

// Offline comes first and the daily gift second on purpose: the later sibling lies on top, so
// swapping them would put the gift underneath when both are up.
void BuildOfflineAndDaily(engine::Object* parent, PanelHome& home) {
  Popup off = MakePopup(parent, "OfflinePopup", {860, 880}, 0, "WELCOME BACK!", kSky);
  Icon(off.root, "Icon", "muscle", Center(0, 190, 220, 220));
  home.OfflineBonus = Label(off.root, "OfflineBonus", "You Earn 0 strenth during offline", Center(0, 20, 760, 130), 52, kInk);
  home.OfflineBonus->wrap = true;
  home.DoubleOffline = Button(off.root, "DoubleOffline", "x2 CLAIM", Center(0, -150, 600, 150), kGreen, 68);
  AdBadge(home.DoubleOffline->object());
  home.noThankOffline = NoThanks(off.root, "noThankOffline", -310, "Just claim");

  // The offline popup's size: shown together, the gift covers it whole.
  Popup daily = MakePopup(parent, "DailyPanel", {860, 880}, 0, "DAILY GIFT", kSun);
  home.DailyPanel = daily.root;
  Icon(daily.root, "Glow", "glow", Center(0, 170, 400, 400), Hex(0xFFE36E, 0.7f));
  Icon(daily.root, "Icon", "coin", Center(0, 170, 220, 220));
  home.DailyText = Label(daily.root, "DailyText", "You get 5000 dolar daily!!", Center(0, -10, 760, 130), 52, kInk);
  home.DailyText->wrap = true;
  home.DailyClaim = Button(daily.root, "DailyClaim", "CLAIM", Center(0, -220, 560, 150), kGreen, 68);
  // The panel's own button behaviour: it closes with its claim (the game pays the claim).
  engine::Ref<engine::Object> panel(daily.root);
  // The panel is captured by value because the local Ref is gone long before a click arrives. It
  // is tested on each click, so an empty Ref is passed over.
  home.DailyClaim->AddListener([panel] {
    if (panel) panel->SetActive(false);
  });
}

void BuildRating(engine::Object* parent, PanelHome& home) {
  Popup rate = MakePopup(parent, "rateUs", {860, 760}, 0, "ENJOYING LIFTER?", kOrange);
  home.rateUs = rate.root;
  // Five stars 130 apart, from x -260 to 260. Each is 120 wide, so the row spans 640 and fits the
  // 860 card.
  for (int i = 0; i < 5; ++i) Icon(rate.root, "Star", "star", Center(-260.0f + 130.0f * float(i), 170, 120, 120), kSun);
  engine::Text* t = Label(rate.root, "Text", "Give us five stars on the store!", Center(0, 30, 760, 90), 48, kInk);
  t->wrap = true;
  // These two buttons go to the RateUs component below and not into home, which keeps just the
  // popup's root.
  engine::Button* rateBtn = Button(rate.root, "btnRate", "RATE", Center(0, -120, 560, 150), kOrange, 72);
  engine::Button* later = Button(rate.root, "btnLater", "LATER", Center(0, -275, 420, 120), kCardTint, 46, kInkSoft);
  // Hidden before the component is added: it wires its buttons when first shown, configured.
  rate.root->SetActive(false);
  RateUs* r = rate.root->AddComponent<RateUs>();
  r->btnRate = rateBtn;
  r->btnLater = later;
}

// Builds two popups, the settings and the question asked before an import, and hides both. A
// single ConfigPanel on the settings root then receives the widgets of both, so a new widget needs
// a line in the assignment list at the end.
void BuildSettings(engine::Object* parent, PanelHome& home) {
  // The card holds the two switches and the save code; the developer widgets (always hidden for
  // players) sit under the switches.
  Popup cfg = MakePopup(parent, "configPanel", {860, 1200}, 0, "SETTINGS", kSky);
  home.configPanel = cfg.root;
  // The close button's centre is 70 below the card's top edge: 1200 / 2 - 70 = 530. The import
  // question uses the same rule, 800 / 2 - 70 = 330, so changing a card's height means changing
  // this y.
  engine::Button* close = IconButton(cfg.root, "CloseBtn", "close", Center(400, 530, 124, 124), kPink);
  // Each pair is the caption and the toggle's object name. The order matters: index 0 becomes
  // tog_Music and index 1 tog_Sound further down.
  const char* rows[][2] = {{"Music", "tog_Music"}, {"Sound", "tog_Sound"}};
  engine::Toggle* switches[2] = {};
  for (int i = 0; i < 2; ++i) {
    // Gives 320 for the first row and 130 for the second; with rows 160 high that leaves 30
    // between them.
    const float y = 320.0f - 190.0f * float(i);
    engine::Object* row = Panel(cfg.root, std::string(rows[i][0]) + "Row", Center(0, y, 760, 160), kCardTint, 40)->object();
    Label(row, "Label", rows[i][0], Anchored({0.0f, 0.5f}, 40, 0, 400, 80), 58, kInk, engine::TextAlign::Left);
    switches[i] = Switch(row, rows[i][1], Anchored({1.0f, 0.5f}, -40, 0, 220, 120));
  }
  // The save code: the field shows an exported code and takes one pasted to import.
  Label(cfg.root, "SaveCodeTitle", "SAVE CODE", Center(0, -10, 760, 70), 50, kSkyDeep);
  engine::InputField* saveCode = Input(cfg.root, "SaveCode", Center(0, -115, 760, 120));
  // Centres at -195 and 195 with a width of 370 leave 20 between the buttons and line their outer
  // edges up with the 760 wide field, at -380 and 380.
  engine::Button* exportBtn = Button(cfg.root, "ExportBtn", "EXPORT", Center(-195, -265, 370, 130), kGreen, 52);
  engine::Button* importBtn = Button(cfg.root, "ImportBtn", "IMPORT", Center(195, -265, 370, 130), kOrange, 52);
  // The message takes -550 to -350, the same area as the developer fields and buttons below. The
  // two would overlap if those were ever shown along with it.
  engine::Text* saveCodeMessage = Label(cfg.root, "SaveCodeMessage", "", Center(0, -450, 760, 200), 38, kInkSoft);
  saveCodeMessage->wrap = true;
  // Developer widgets: hidden whenever the settings are shown.
  engine::InputField* pow = Input(cfg.root, "pow", Center(-200, -410, 340, 120));
  engine::InputField* money = Input(cfg.root, "money", Center(-200, -540, 340, 120));
  engine::Button* getPow = Button(cfg.root, "GetPow", "+POW", Center(200, -410, 300, 120), kOrange, 44);
  engine::Button* getMoney = Button(cfg.root, "GetMoney", "+MONEY", Center(200, -540, 300, 120), kOrange, 44);
  // Centred at -630, this line falls below the card, whose lower edge is at -600.
  engine::Text* test = Label(cfg.root, "test", "", Center(0, -630, 760, 50), 30, kWhite);
  // Hidden before ConfigPanel is added, as in BuildRating, so the component gets all its fields
  // while the root is still inactive.
  cfg.root->SetActive(false);

  // The question before an imported code replaces the save, over the settings.
  Popup ask = MakePopup(parent, "importConfirm", {860, 800}, 0, "REPLACE SAVE?", kPink);
  engine::Button* askClose = IconButton(ask.root, "ImportClose", "close", Center(400, 330, 124, 124), kPink);
  engine::Text* askText = Label(ask.root, "Text", "", Center(0, 110, 760, 280), 46, kInk);
  askText->wrap = true;
  engine::Button* yes = Button(ask.root, "ImportYes", "REPLACE", Center(0, -140, 560, 150), kPink, 64);
  engine::Button* no = Button(ask.root, "ImportNo", "KEEP MINE", Center(0, -300, 460, 120), kCardTint, 46, kInkSoft);
  ask.root->SetActive(false);

  // ConfigPanel sits on the settings root but also drives the import question through the handles
  // below.
  ConfigPanel* panel = cfg.root->AddComponent<ConfigPanel>();
  panel->CloseBtn = close;
  panel->tog_Music = switches[0];
  panel->tog_Sound = switches[1];
  panel->pow = pow;
  panel->money = money;
  panel->GetPow = getPow;
  panel->GetMoney = getMoney;
  panel->test = test;
  panel->saveCode = saveCode;
  panel->ExportBtn = exportBtn;
  panel->ImportBtn = importBtn;
  panel->saveCodeMessage = saveCodeMessage;
  panel->importConfirm = ask.root;
  panel->importConfirmText = askText;
  panel->ImportYes = yes;
  panel->ImportNo = no;
  panel->ImportClose = askClose;
  // The game stands still while the settings are open; the switches are ConfigPanel's.
  cfg.root->AddComponent<PanelSettingController>();
}

}  // namespace

// Build order is also stacking order among these siblings: the offline and daily popups come last,
// so they lie over the others if several are open at once.
void BuildPopups(engine::Object* parent, PanelHome& home) {
  BuildUpgrades(parent, home);
  BuildBag(parent, home);
  BuildSettings(parent, home);
  BuildBoostOffers(parent, home);
  BuildRating(parent, home);
  BuildOfflineAndDaily(parent, home);
}

}  // namespace HomeLayout
