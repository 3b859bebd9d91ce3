#include "app/scene/HomeScreen.h"

#include <initializer_list>

#include "app/scene/HomeLayout.h"
#include "app/scene/UiStyle.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "home/PanelHome.h"

namespace {

// What is hidden when the scene loads. Everything else starts shown: the screen opens on
// normal play, and the first-launch setup is entered by InitFirstTime.
void ApplyStartVisibility(PanelHome& h) {
  auto hide = [](engine::Object* o) {
    if (o) o->SetActive(false);
  };
  auto parentOf = [](engine::Component* c) { return c ? c->object()->parent() : nullptr; };
  auto objectOf = [](engine::Component* c) { return c ? c->object() : nullptr; };

  // Unlocked, granted or bought later.
  for (engine::Component* c : std::initializer_list<engine::Component*>{h.Btn5Sell.get(), h.NextItemBtnBuyEnough.get(),
                               h.AutoclickBoots.get(), h.DoubleGainBtn.get(), h.DoubleHandBtn.get(), h.PVPBtn.get()})
    hide(objectOf(c));
  hide(h.CanUpgrade.get());
  hide(h.NextItemMax.get());  // until every dumbbell is owned
  // Countdown displays and the duel timer (each the parent of its text).
  for (engine::Component* c : std::initializer_list<engine::Component*>{h.AutoclickCoolDown.get(), h.TimeoutDoubleGain.get(),
                               h.TimeoutDoubleHand.get(), h.SuperClickTime.get(), h.PVPTime.get()})
    hide(parentOf(c));
  // Duel screens; inside the result panels, the buttons that come after the claim.
  for (engine::Object* o : {h.findPanel.get(), h.waitUI.get(), h.PanelWin.get(), h.PanelLose.get()}) hide(o);
  hide(objectOf(h.FightAgainBtn.get()));
  hide(objectOf(h.BackBtn.get()));
  hide(objectOf(h.FightAgainWithDoubleBtn.get()));
  // Popups (each offer popup is the parent of its offer button).
  for (engine::Component* c : std::initializer_list<engine::Component*>{h.AutoClickPop.get(), h.DoubleGainPop.get(),
                               h.DoubleHandPop.get(), h.SuperLiftPop.get(), h.OfflineBonus.get()})
    hide(parentOf(c));
  for (engine::Object* o : {h.DailyPanel.get(), h.rateUs.get(), h.UpgradePanel.get(), h.BagPanel.get(), h.configPanel.get()})
    hide(o);
  if (engine::Object* cfg = h.configPanel.get())
    for (const char* dev : {"pow", "money", "GetPow", "GetMoney", "test"}) hide(cfg->FindChild(dev));
  // First launch and the hints.
  hide(h.FirstPanel.get());
  for (engine::Object* o : {h.Tutorial1.get(), h.Tutorial2.get(), h.Tutorial3.get(), h.Tutorial_name.get(),
                            h.Tutorial_start.get(), h.Tutorial_Click.get()})
    hide(o);
}

}  // namespace

PanelHome* BuildHomeScreen(engine::Scene& scene, engine::Object* canvas) {
  if (!canvas) {
    engine::Log::Error("BuildHomeScreen: no canvas; the home screen is not built");
    return nullptr;
  }
  engine::Object* controller = scene.CreateObject("PanelHome");
  PanelHome* home = controller->AddComponent<PanelHome>();

  // Draw order, bottom to top (the play area is already below): floating texts over the stage,
  // normal play, the shared read-outs, the first-launch setup, duel screens, popups.
  engine::Object* floating = UiStyle::Rect(canvas, "popupContain", UiStyle::At{{0.5f, 0.0f}, {0, 1220}, {700, 500}, {0.5f, 0.5f}});
  home->popupContain = floating;
  home->textPrefab = HomeLayout::FloatingTextTemplate();
  home->saleCoinsPrefab = HomeLayout::SaleCoinsTemplate();

  engine::Object* normal = UiStyle::Stretch(canvas, "normalUI");
  home->normalUI = normal;
  HomeLayout::BuildNormalUI(normal, *home);

  engine::Object* common = UiStyle::Stretch(canvas, "CommonUI");
  home->CommonUI = common;
  HomeLayout::BuildCommonUI(common, *home);

  engine::Object* first = UiStyle::Stretch(canvas, "FirstPanel");
  home->FirstPanel = first;
  HomeLayout::BuildFirstPanel(first, *home);

  HomeLayout::BuildDuelScreens(canvas, *home);
  HomeLayout::BuildPopups(canvas, *home);

  ApplyStartVisibility(*home);
  HomeLayout::AddLayoutAdapter(canvas, *home);
  HomeLayout::PlaceBesideFigure(*home);
  return home;
}
