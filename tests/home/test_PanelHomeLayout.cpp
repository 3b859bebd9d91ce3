// The built home screen: every controller field is a widget of that name, the start
// visibility, what blocks presses and the size of touch targets.
#include <utility>
#include <vector>

#include "home/PanelHomeFixture.h"
#include "engine/ui/Text.h"

namespace {

// Launches the home screen for a returning player, then inspects the built widget tree: field
// names, start visibility, popup structure, press routing, button sizes and overlaps. Widgets()
// pairs a field's name with its object, O() reduces the different reference types to one object
// pointer, and ScreenPoint() gives a widget's centre for the hit tests. Rectangles are compared in
// canvas units, while a point passed to HitTest is first multiplied by the canvas scale factor.
class PanelHomeLayoutTest : public PanelHomeFixture {
 protected:
  void SetUp() override {
    PanelHomeFixture::SetUp();
    StoreReturningPlayer();
    Launch();
  }

  // An unassigned reference gives nullptr instead of being dereferenced, which lets the name test
  // report the field by name rather than crash while the table is built.
  template <class T>
  static engine::Object* O(const engine::Ref<T>& w) {
    return w ? w->object() : nullptr;
  }
  // A Ref<Object> matches the template as well, but C++ prefers the non-template overload when
  // both fit equally, so object references are returned directly and only component references go
  // through object().
  static engine::Object* O(const engine::Ref<engine::Object>& o) { return o.get(); }

  // Each string must equal the object's name exactly, because it is both compared with that name
  // and used for the scene lookup. The rows are written by hand: a new controller field is checked
  // only once it has a row here.
  std::vector<std::pair<const char*, engine::Object*>> Widgets() const {
    const PanelHome& h = *home;
    return {
        {"Power", O(h.Power)}, {"Money", O(h.Money)}, {"BtnSell", O(h.BtnSell)}, {"Btn5Sell", O(h.Btn5Sell)},
        {"popupContain", O(h.popupContain)}, {"FirstPanel", O(h.FirstPanel)}, {"Gender1", O(h.Gender1)},
        {"Gender2", O(h.Gender2)}, {"Playername", O(h.Playername)}, {"StartGameBtn", O(h.StartGameBtn)},
        {"rateUs", O(h.rateUs)}, {"NowItemImg", O(h.NowItemImg)}, {"LiftingFill", O(h.LiftingFill)},
        {"NowItemName", O(h.NowItemName)}, {"NowItemPowPerLift", O(h.NowItemPowPerLift)},
        {"NextItem", O(h.NextItem)}, {"NextItemImg", O(h.NextItemImg)}, {"NextItemName", O(h.NextItemName)},
        {"NextItemPowPerLift", O(h.NextItemPowPerLift)}, {"NextItemCost", O(h.NextItemCost)},
        {"NextItemBtnBuyEnough", O(h.NextItemBtnBuyEnough)}, {"NextItemBtnBuyNotEnough", O(h.NextItemBtnBuyNotEnough)},
        {"NextItemAds", O(h.NextItemAds)}, {"ShowUpgradePanel", O(h.ShowUpgradePanel)},
        {"UpgradePanel", O(h.UpgradePanel)}, {"UpgradeClose", O(h.UpgradeClose)}, {"CanUpgrade", O(h.CanUpgrade)},
        {"CanUpgradeNumber", O(h.CanUpgradeNumber)}, {"ShowBagPanel", O(h.ShowBagPanel)}, {"BagPanel", O(h.BagPanel)},
        {"AutoclickCoolDown", O(h.AutoclickCoolDown)}, {"TimeoutDoubleGain", O(h.TimeoutDoubleGain)},
        {"TimeoutDoubleHand", O(h.TimeoutDoubleHand)}, {"AutoclickBoots", O(h.AutoclickBoots)},
        {"DoubleGainBtn", O(h.DoubleGainBtn)}, {"DoubleHandBtn", O(h.DoubleHandBtn)}, {"AutoClickPop", O(h.AutoClickPop)},
        {"noThankAutoClick", O(h.noThankAutoClick)}, {"SuperClickTime", O(h.SuperClickTime)},
        {"DoubleGainPop", O(h.DoubleGainPop)}, {"noThankDoubleGain", O(h.noThankDoubleGain)},
        {"DoubleHandPop", O(h.DoubleHandPop)}, {"noThankDoubleHand", O(h.noThankDoubleHand)},
        {"SuperLiftPop", O(h.SuperLiftPop)}, {"noThankSuperLift", O(h.noThankSuperLift)},
        {"SuperliftName", O(h.SuperliftName)}, {"SuperliftPow", O(h.SuperliftPow)},
        {"SuperliftSprite", O(h.SuperliftSprite)}, {"PVPBtn", O(h.PVPBtn)}, {"PVPBtnFake", O(h.PVPBtnFake)},
        {"PVPTime", O(h.PVPTime)}, {"PowPVP", O(h.PowPVP)}, {"PowPVPEnemy", O(h.PowPVPEnemy)}, {"waitUI", O(h.waitUI)},
        {"EarnDoublePvpBtn", O(h.EarnDoublePvpBtn)}, {"NothanksEarnDoublePvpBtn", O(h.NothanksEarnDoublePvpBtn)},
        {"BackBtn", O(h.BackBtn)}, {"BackBtn2", O(h.BackBtn2)}, {"FightAgainBtn", O(h.FightAgainBtn)},
        {"FightAgainWithMuscleBtn", O(h.FightAgainWithMuscleBtn)},
        {"FightAgainWithDoubleBtn", O(h.FightAgainWithDoubleBtn)}, {"PanelWin", O(h.PanelWin)},
        {"PanelLose", O(h.PanelLose)}, {"EarnPvp", O(h.EarnPvp)}, {"findPanel", O(h.findPanel)},
        {"EnemyPanel", O(h.EnemyPanel)}, {"pvpClick", O(h.pvpClick)}, {"pvpClickEnemy", O(h.pvpClickEnemy)},
        {"itemStr", O(h.itemStr)}, {"enemyItemStr", O(h.enemyItemStr)}, {"carryItem", O(h.carryItem)},
        {"enemyItem", O(h.enemyItem)}, {"BackBtn3", O(h.BackBtn3)}, {"FightBtn", O(h.FightBtn)},
        {"PlayerNam", O(h.PlayerNam)}, {"PlayerNu", O(h.PlayerNu)}, {"EnemyNam", O(h.EnemyNam)},
        {"EnemyNu", O(h.EnemyNu)}, {"vsImg", O(h.vsImg)}, {"OfflineBonus", O(h.OfflineBonus)},
        {"DoubleOffline", O(h.DoubleOffline)}, {"noThankOffline", O(h.noThankOffline)},
        {"DailyPanel", O(h.DailyPanel)}, {"DailyClaim", O(h.DailyClaim)}, {"DailyText", O(h.DailyText)},
        {"ConfigBtn", O(h.ConfigBtn)}, {"configPanel", O(h.configPanel)}, {"normalUI", O(h.normalUI)},
        {"CommonUI", O(h.CommonUI)}, {"Tutorial1", O(h.Tutorial1)}, {"Tutorial2", O(h.Tutorial2)},
        {"Tutorial3", O(h.Tutorial3)}, {"Tutorial_name", O(h.Tutorial_name)}, {"Tutorial_start", O(h.Tutorial_start)},
        {"Tutorial_Click", O(h.Tutorial_Click)},
    };
  }

  // WorldRect() is in canvas units and HitTest takes screen positions, hence the scale factor. The
  // object must have a RectTransform, since the component is used without a null check.
  glm::vec2 ScreenPoint(const engine::Object* o) const {
    return o->GetComponent<engine::RectTransform>()->WorldRect().center() * engine::Canvas::ScaleFactor();
  }
};

// The driver and the tests find widgets by these names, so each must be the one the controller
// holds, and the first of that name in the scene.
TEST_F(PanelHomeLayoutTest, EveryFieldIsTheWidgetOfItsName) {
  for (const auto& [name, object] : Widgets()) {
    // This one is an ASSERT because the lines below dereference the object; it ends the test at
    // the first unassigned field, while the other checks report a mismatch and carry on.
    ASSERT_NE(object, nullptr) << name << " is not assigned";
    EXPECT_EQ(object->name, name);
    EXPECT_TRUE(object->IsChildOf(canvas)) << name;
    EXPECT_EQ(scene->Find(name), object) << name << " is shadowed by another object of the same name";
  }
  // The prefab has no row in the table, so only its assignment is checked. The pool of floating
  // texts starts empty because ShowText() adds entries when it needs them.
  EXPECT_TRUE(home->textPrefab);
  EXPECT_TRUE(home->listRect.empty());
}

TEST_F(PanelHomeLayoutTest, StartsOnNormalPlayWithEverythingLaterHidden) {
  const PanelHome& h = *home;
  // The buy and duel buttons come in pairs of which one is up at a time: at the start that is
  // NextItemBtnBuyNotEnough and PVPBtnFake, while NextItemBtnBuyEnough and PVPBtn are in the
  // hidden list.
  const std::vector<std::pair<const char*, engine::Object*>> shown = {
      {"normalUI", O(h.normalUI)}, {"CommonUI", O(h.CommonUI)}, {"Power", O(h.Power)}, {"Money", O(h.Money)},
      {"BtnSell", O(h.BtnSell)}, {"NowItemImg", O(h.NowItemImg)}, {"LiftingFill", O(h.LiftingFill)},
      {"NextItem", O(h.NextItem)}, {"NextItemBtnBuyNotEnough", O(h.NextItemBtnBuyNotEnough)},
      {"NextItemAds", O(h.NextItemAds)}, {"ShowBagPanel", O(h.ShowBagPanel)},
      {"ShowUpgradePanel", O(h.ShowUpgradePanel)}, {"PVPBtnFake", O(h.PVPBtnFake)}, {"ConfigBtn", O(h.ConfigBtn)},
  };
  for (const auto& [name, object] : shown) EXPECT_TRUE(Shown(object)) << name;

  const std::vector<std::pair<const char*, engine::Object*>> hidden = {
      {"Btn5Sell", O(h.Btn5Sell)}, {"NextItemBtnBuyEnough", O(h.NextItemBtnBuyEnough)},
      {"CanUpgrade", O(h.CanUpgrade)}, {"AutoclickBoots", O(h.AutoclickBoots)},
      {"DoubleGainBtn", O(h.DoubleGainBtn)}, {"DoubleHandBtn", O(h.DoubleHandBtn)}, {"PVPBtn", O(h.PVPBtn)},
      {"AutoclickCoolDown", O(h.AutoclickCoolDown)}, {"TimeoutDoubleGain", O(h.TimeoutDoubleGain)},
      {"TimeoutDoubleHand", O(h.TimeoutDoubleHand)}, {"SuperClickTime", O(h.SuperClickTime)},
      {"PVPTime", O(h.PVPTime)}, {"PowPVP", O(h.PowPVP)}, {"findPanel", O(h.findPanel)}, {"waitUI", O(h.waitUI)},
      {"PanelWin", O(h.PanelWin)}, {"PanelLose", O(h.PanelLose)}, {"AutoClickPop", O(h.AutoClickPop)},
      {"DoubleGainPop", O(h.DoubleGainPop)}, {"DoubleHandPop", O(h.DoubleHandPop)},
      {"SuperLiftPop", O(h.SuperLiftPop)}, {"OfflineBonus", O(h.OfflineBonus)}, {"DailyPanel", O(h.DailyPanel)},
      {"rateUs", O(h.rateUs)}, {"UpgradePanel", O(h.UpgradePanel)}, {"BagPanel", O(h.BagPanel)},
      {"configPanel", O(h.configPanel)}, {"FirstPanel", O(h.FirstPanel)}, {"Tutorial1", O(h.Tutorial1)},
      {"Tutorial2", O(h.Tutorial2)}, {"Tutorial3", O(h.Tutorial3)}, {"Tutorial_name", O(h.Tutorial_name)},
      {"Tutorial_start", O(h.Tutorial_start)}, {"Tutorial_Click", O(h.Tutorial_Click)},
  };
  for (const auto& [name, object] : hidden) EXPECT_FALSE(Shown(object)) << name;
}

// The boost, duel and offline code hide a widget's parent to close its popup or display; that
// parent must be the whole popup, veil included.
TEST_F(PanelHomeLayoutTest, PopupsAreTheParentsOfTheirButtonsAndDimTheScreen) {
  const PanelHome& h = *home;
  // Rows with parent() start from a widget inside the popup and step up to its root, while the
  // other rows hold the root itself. Some popups are therefore reached twice, as with AutoClickPop
  // and noThankAutoClick, and then both routes have to end at an object with a veil.
  const std::vector<std::pair<const char*, engine::Object*>> popups = {
      {"AutoClickPop", O(h.AutoClickPop)->parent()},   {"noThankAutoClick", O(h.noThankAutoClick)->parent()},
      {"DoubleGainPop", O(h.DoubleGainPop)->parent()}, {"noThankDoubleGain", O(h.noThankDoubleGain)->parent()},
      {"DoubleHandPop", O(h.DoubleHandPop)->parent()}, {"noThankDoubleHand", O(h.noThankDoubleHand)->parent()},
      {"SuperLiftPop", O(h.SuperLiftPop)->parent()},   {"OfflineBonus", O(h.OfflineBonus)->parent()},
      {"DailyPanel", O(h.DailyPanel)},                  {"rateUs", O(h.rateUs)},
      {"UpgradePanel", O(h.UpgradePanel)},              {"BagPanel", O(h.BagPanel)},
      {"configPanel", O(h.configPanel)},                {"PanelWin", O(h.PanelWin)},
      {"PanelLose", O(h.PanelLose)},
  };
  for (const auto& [name, popup] : popups) {
    ASSERT_GT(popup->childCount(), 0u) << name;
    // The veil has to be the first child; a card or button inserted before it would be tested in
    // its place here.
    auto* veil = popup->GetChild(0)->GetComponent<engine::Image>();
    ASSERT_NE(veil, nullptr) << name;
    EXPECT_TRUE(veil->raycastTarget) << name;
    // Both limits are strict: black at alpha 0.6 passes with a channel sum of 0, while a grey of
    // 0.2 per channel sums to 0.6 and fails the next check.
    EXPECT_GT(veil->color.a, 0.3f) << name;
    EXPECT_LT(veil->color.r + veil->color.g + veil->color.b, 0.5f) << name << ": the veil should be dark";
    // The popup is opened for the hit test and closed again at the end of the pass, since one left
    // open could take the tap meant for the next.
    popup->SetActive(true);
    const glm::vec2 corner = glm::vec2(30, 1890) * engine::Canvas::ScaleFactor();
    EXPECT_EQ(engine::UiInput::HitTest(*scene, corner), popup->GetChild(0))
        << name << ": a tap outside the card must land on the veil";
    popup->SetActive(false);
  }
  EXPECT_EQ(O(h.noThankAutoClick)->parent(), O(h.AutoClickPop)->parent());
  EXPECT_EQ(O(h.noThankSuperLift)->parent(), O(h.SuperLiftPop)->parent());
  // PowPVP sits one level deeper than PVPTime, so its grandparent is compared with the timer's
  // parent.
  EXPECT_EQ(O(h.PowPVP)->parent()->parent(), O(h.PVPTime)->parent()) << "both duel powers hide with the timer";
}

TEST_F(PanelHomeLayoutTest, LabelsLetPressesThroughAndTheCardAreaStopsThem) {
  std::vector<engine::Text*> texts;
  // The true argument takes in inactive children, so labels inside closed popups are checked too.
  canvas->GetComponentsInChildren(texts, true);
  ASSERT_FALSE(texts.empty());
  for (engine::Text* t : texts) EXPECT_FALSE(t->raycastTarget) << t->object()->name;

  // The middle of the stage goes to the play area; so do the read-outs.
  const glm::vec2 stage = glm::vec2(540, 1200) * engine::Canvas::ScaleFactor();
  EXPECT_EQ(engine::UiInput::HitTest(*scene, stage), playArea);
  // ControlOf() turns the object that was hit into the control it belongs to. The Power label lets
  // the press through, so whatever is hit behind it has to resolve to the play area.
  EXPECT_EQ(engine::UiInput::ControlOf(engine::UiInput::HitTest(*scene, ScreenPoint(O(home->Power)))), playArea);
  // A press on a dumbbell card or the sheet around it does not lift.
  EXPECT_NE(engine::UiInput::ControlOf(engine::UiInput::HitTest(*scene, ScreenPoint(O(home->NowItemName)))), playArea);
  EXPECT_NE(engine::UiInput::ControlOf(engine::UiInput::HitTest(*scene, glm::vec2(540, 590) * engine::Canvas::ScaleFactor())),
            playArea);
  // A button is reached through its label.
  EXPECT_EQ(engine::UiInput::ControlOf(engine::UiInput::HitTest(*scene, ScreenPoint(O(home->BtnSell)))), O(home->BtnSell));
}

TEST_F(PanelHomeLayoutTest, ButtonsAreBigEnoughAndOnScreen) {
  std::vector<engine::Button*> buttons;
  canvas->GetComponentsInChildren(buttons, true);
  // The count guards the loop: if the search returned few or no buttons, the checks below would
  // pass without testing much.
  ASSERT_GT(buttons.size(), 40u);
  const glm::vec2 size = engine::Canvas::Size();
  for (engine::Button* b : buttons) {
    if (b->object() == playArea) continue;
    const engine::UiRect r = b->object()->GetComponent<engine::RectTransform>()->WorldRect();
    const std::string& name = b->object()->name;
    // Sizes and edges are in canvas units and the limits are inclusive: on a canvas 1080 wide, a
    // button 120 wide with its left edge at 960 ends at 1080 and passes.
    EXPECT_GE(r.size.x, 120.0f) << name;
    EXPECT_GE(r.size.y, 120.0f) << name;
    EXPECT_GE(r.min.x, 0.0f) << name;
    EXPECT_GE(r.min.y, 0.0f) << name;
    EXPECT_LE(r.min.x + r.size.x, size.x) << name;
    EXPECT_LE(r.min.y + r.size.y, size.y) << name;
  }
}

// With every control of normal play up at once (boosts, super sell, duel, countdowns), no two
// of them overlap, so none hides another or steals its presses.
TEST_F(PanelHomeLayoutTest, ControlsOfNormalPlayDoNotOverlap) {
  PanelHome& h = *home;
  for (engine::Object* o : {O(h.Btn5Sell), O(h.AutoclickBoots), O(h.DoubleGainBtn), O(h.DoubleHandBtn), O(h.PVPBtn),
                            O(h.NextItemBtnBuyEnough), O(h.CanUpgrade), O(h.AutoclickCoolDown)->parent(),
                            O(h.TimeoutDoubleGain)->parent(), O(h.TimeoutDoubleHand)->parent(),
                            O(h.SuperClickTime)->parent()})
    o->SetActive(true);
  // These share a spot with the ones just shown and are never up together with them.
  O(h.PVPBtnFake)->SetActive(false);
  // Switching these off also removes them from the search below, which is called without true and
  // so returns only active buttons.
  O(h.NextItemBtnBuyNotEnough)->SetActive(false);

  std::vector<engine::Object*> controls;
  std::vector<engine::Button*> buttons;
  canvas->GetComponentsInChildren(buttons);
  for (engine::Button* b : buttons)
    if (b->object() != playArea) controls.push_back(b->object());
  for (engine::Object* o : {O(h.AutoclickCoolDown)->parent(), O(h.TimeoutDoubleGain)->parent(),
                            O(h.TimeoutDoubleHand)->parent(), O(h.SuperClickTime)->parent(), O(h.Power)->parent(),
                            O(h.Money)->parent(), O(h.NextItem), O(h.NowItemName)->parent()})
    controls.push_back(o);
  // The comparisons are strict on both axes, so rectangles that only share an edge do not count as
  // overlapping: spans 0 to 100 and 100 to 200 fail the test 100 < 100.
  auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
           b.min.y < a.min.y + a.size.y;
  };
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      engine::Object* a = controls[i];
      engine::Object* b = controls[j];
      if (a->IsChildOf(b) || b->IsChildOf(a)) continue;  // a button on its card
      EXPECT_FALSE(overlap(a->GetComponent<engine::RectTransform>()->WorldRect(),
                           b->GetComponent<engine::RectTransform>()->WorldRect()))
          << a->name << " overlaps " << b->name;
    }
}

// On a taller screen the extra length goes to the stage: top controls stay at the top, the
// card area at the bottom.
TEST_F(PanelHomeLayoutTest, TallerScreensKeepTheBarsAtTheirEdges) {
  engine::Screen::SetSize(540, 1170);  // 19.5:9
  const glm::vec2 size = engine::Canvas::Size();
  ASSERT_GT(size.y, 1920.0f);
  const engine::UiRect config = O(home->ConfigBtn)->GetComponent<engine::RectTransform>()->WorldRect();
  // y grows upwards, so min.y + size.y is the top edge, held 38 units below the canvas top: 2302
  // on a canvas 2340 high.
  EXPECT_NEAR(config.min.y + config.size.y, size.y - 38.0f, 0.5f);
  const engine::UiRect sell = O(home->BtnSell)->GetComponent<engine::RectTransform>()->WorldRect();
  // The sell button is measured from the bottom and the expected value does not use size.y, so the
  // added height must not move it.
  EXPECT_NEAR(sell.center().y, 685.0f, 0.5f);
  // The size is set through a static call and not on this fixture, so it is put back for the tests
  // that follow.
  engine::Screen::SetSize(540, 960);
}

}  // namespace
