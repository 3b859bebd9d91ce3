// Read-outs: power and money, the sell pulse, the current and next dumbbell cards, the
// affordable buy button and the upgrade badge.
#include "home/PanelHome.h"

#include <algorithm>

#include "core/Factors.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "home/UpgradeContent.h"

namespace {

constexpr int kSellHintPower = 15;
constexpr float kSellPulseScale = 0.9f;
constexpr float kSellPulseSeconds = 1.0f;

void SetText(const engine::Ref<engine::Text>& t, const std::string& value, const char* what) {
  if (t)
    t->text = value;
  else
    engine::Log::Warning(std::string("PanelHome: no ") + what + " text");
}

}  // namespace

void PanelHome::ChangeValuePow() {
  const uint64_t power = GameSave::PlayerPow();
  SetText(Power, GameConstant::ConvertIntToString(power), "Power");
  if (power >= uint64_t(kSellHintPower) && GameSave::Tutorial() == 0) SetShown(Tutorial1, true, "Tutorial1");
  UpdateSellPulse(power, GameSave::PlayerMoney());
}

void PanelHome::UpdateSellPulse(uint64_t power, uint64_t money) {
  if (!BtnSell) {
    MissingWidget("BtnSell");
    return;
  }
  engine::Object* button = BtnSell->object();
  engine::Tweens& tweens = button->scene()->tweens();
  // Selling now would pay for the next dumbbell, which money alone does not.
  const bool pulse = money < Cost && GameSave::SaturatingAdd(money, power) >= Cost;
  if (!pulse) {
    tweens.Rewind(button);
    return;
  }
  // A second pulse would start from a half-shrunk scale and creep smaller each time.
  if (tweens.IsTweening(button)) return;
  tweens.ScaleTo(button, button->transform.localScale * kSellPulseScale, kSellPulseSeconds)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::OutQuad);
}

void PanelHome::ChangeValueMoney() {
  StopMoneyCount();  // a sale's count-up gives way: the read-out shows the money stored now
  const uint64_t money = GameSave::PlayerMoney();
  SetText(Money, GameConstant::ConvertIntToString(money), "Money");
  CheckCost();
  CheckCostUpgrade();
  CheckBuyHint();
}

void PanelHome::CheckCost() {
  // Until the first card refresh has priced the next dumbbell (BuyId 0), Cost is a placeholder
  // 0 that every balance would afford.
  if (BuyId == 0) return;
  const bool enough = GameSave::PlayerMoney() >= Cost;
  SetShown(NextItemBtnBuyEnough, enough, "NextItemBtnBuyEnough");
  SetShown(NextItemBtnBuyNotEnough, !enough, "NextItemBtnBuyNotEnough");
}

void PanelHome::CheckCostUpgrade() {
  const uint64_t money = GameSave::PlayerMoney();
  int count = 0;
  for (auto type : {GameConstant::UpgradeType::LIFT, GameConstant::UpgradeType::EARN, GameConstant::UpgradeType::OFFBONUS})
    if (const Upgrade* next = UpgradeContent::NextRecord(type); next && money >= next->Cost) ++count;
  SetText(CanUpgradeNumber, std::to_string(count), "CanUpgradeNumber");
  SetShown(CanUpgrade, count >= 1, "CanUpgrade");
}

uint64_t PanelHome::ShownGainPerLift(const Item& item) {
  GameplayManager* gm = GameplayManager::Instance();
  // The same record, fallback included, that a lift uses.
  const Upgrade* earn = gm ? gm->UpgradeAt(GameSave::PlayerEarnUpgrade()) : nullptr;
  if (!earn) {
    engine::Log::Warning("PanelHome: no earn upgrade record for level " +
                         std::to_string(GameSave::PlayerEarnUpgrade()) + "; showing the bare power per lift");
    return item.PowPerLift;
  }
  return SaturatingMul(item.PowPerLift, WholePart(earn->EarnBonus));
}

void PanelHome::OnChangeItem() {
  GameplayManager* gm = GameplayManager::Instance();
  if (!gm || !gm->listItem) {
    engine::Log::Warning("PanelHome: no dumbbell list");
    return;
  }
  const Item* item = gm->CarriedItem();
  if (!item) return;  // nothing carried yet: the card stays as configured
  if (NowItemImg)
    NowItemImg->sprite = item->ItemSprite;
  else
    MissingWidget("NowItemImg");
  SetText(NowItemName, item->ItemName, "NowItemName");
  SetText(NowItemPowPerLift, GameConstant::ConvertIntToString(ShownGainPerLift(*item)), "NowItemPowPerLift");
}

void PanelHome::OnBuyItem() {
  GameplayManager* gm = GameplayManager::Instance();
  if (!gm || !gm->listItem) {
    engine::Log::Warning("PanelHome: no dumbbell list");
    return;
  }
  // A hand-edited best id may be anywhere in the int range: clamp it to the list first, so the
  // "next" id cannot overflow.
  int lastId = 0;
  for (const Item& i : gm->listItem->listItem) lastId = std::max(lastId, i.ItemId);
  const int best = std::clamp(GameSave::GetMaxItemCarry(), 0, lastId);
  const Item* next = gm->listItem->GetItem(best + 1);
  if (next)
    ShowNextItem(*next);
  else
    SetShown(NextItem, false, "NextItem");  // the best is owned: Cost and BuyId keep their values
  ShowFeatureButtons(best);
}

void PanelHome::ShowNextItem(const Item& next) {
  BuyId = next.ItemId;
  Cost = next.Cost;
  if (NextItemImg)
    NextItemImg->sprite = next.ItemSprite;
  else
    MissingWidget("NextItemImg");
  SetText(NextItemName, next.ItemName, "NextItemName");
  SetText(NextItemPowPerLift, GameConstant::ConvertIntToString(ShownGainPerLift(next)), "NextItemPowPerLift");
  SetText(NextItemCost, GameConstant::ConvertIntToString(Cost), "NextItemCost");
  CheckCost();
  CheckBuyHint();
}
