#include "home/PanelHome.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int kSellHintPower = 15;
constexpr float kRatePromptSeconds = 270.0f;
constexpr float kSellPulseScale = 0.9f;
constexpr float kSellPulseSeconds = 1.0f;
constexpr float kFloatingTextSpread = 200.0f;

// Whole part of a bonus factor as a multiplier; negative or NaN factors multiply by 0.
uint64_t WholePart(float factor) {
  if (!(factor > 0)) return 0;
  if (factor >= 18446744073709551615.0f) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(std::trunc(factor));
}

uint64_t SaturatingMul(uint64_t a, uint64_t b) {
  if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) return std::numeric_limits<uint64_t>::max();
  return a * b;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& value, const char* what) {
  if (t)
    t->text = value;
  else
    engine::Log::Warning(std::string("PanelHome: no ") + what + " text");
}

}  // namespace

void PanelHome::MissingWidget(const char* what) {
  engine::Log::Warning(std::string("PanelHome: no ") + what + " widget");
}

void PanelHome::Start() {
  using GC = GameConstant;
  powListener_ = Messenger::AddListener(GC::POW_CHANGE, [this] { ChangeValuePow(); });
  moneyListener_ = Messenger::AddListener(GC::MONEY_CHANGE, [this] { ChangeValueMoney(); });
  itemListener_ = Messenger::AddListener(GC::ITEM_CHANGE, [this] { OnChangeItem(); });
  buyListener_ = Messenger::AddListener(GC::ITEM_CHANGE, [this] { OnBuyItem(); });
  // Nothing broadcasts it yet; listened to so the event keeps its meaning for the card.
  multiListener_ = Messenger::AddListener(GC::POW_MULTI_CHANGE, [this] { OnChangeItem(); });

  ChangeValuePow();
  ChangeValueMoney();
  WireButtons();

  if (GameSave::GetItemCarry() == 0) {
    // The name is stored now, so it is kept even if the player never touches the field.
    GameSave::GetPlayerName("Player_1" + std::to_string(engine::Random::Range(1000, 9999)));
    if (Playername)
      Playername->SetText(GameSave::GetPlayerName());
    else
      MissingWidget("Playername");
  }

  if (Playername) {
    engine::Ref<PanelHome> self(this);
    Playername->AddListener([self](const std::string&) {
      if (!self) return;
      SetShown(self->Tutorial_name, false, "Tutorial_name");
      SetShown(self->Tutorial_start, true, "Tutorial_start");
    });
  }

  SetShown(UpgradePanel, false, "UpgradePanel");
  OnChangeItem();
  OnBuyItem();

  if (GameSave::GetItemCarry() != 0) EnterNormalMode();
  if (!GameSave::Rateus()) StartCoroutine(CheckRate());
}

void PanelHome::OnDestroy() {
  using GC = GameConstant;
  struct {
    const char* name;
    Messenger::ListenerId* id;
  } const listeners[] = {{GC::POW_CHANGE, &powListener_},     {GC::MONEY_CHANGE, &moneyListener_},
                         {GC::ITEM_CHANGE, &itemListener_},   {GC::ITEM_CHANGE, &buyListener_},
                         {GC::POW_MULTI_CHANGE, &multiListener_}};
  for (const auto& l : listeners) {
    if (*l.id != 0) Messenger::RemoveListener(l.name, *l.id);
    *l.id = 0;
  }
}

void PanelHome::WireButtons() {
  // Handlers hold a Ref, so a press after the controller is gone does nothing.
  engine::Ref<PanelHome> self(this);
  auto wire = [](const engine::Ref<engine::Button>& b, const char* what, engine::Button::Action a) {
    if (b)
      b->AddListener(std::move(a));
    else
      MissingWidget(what);
  };
  wire(BtnSell, "BtnSell", [] {
    if (GameplayManager* gm = GameplayManager::Instance()) gm->SellPow();
  });
  wire(UpgradeClose, "UpgradeClose", [self] {
    if (self) SetShown(self->UpgradePanel, false, "UpgradePanel");
  });
  wire(BackBtn, "BackBtn", [self] {
    if (self) self->EnterNormalMode();
  });
  wire(BackBtn3, "BackBtn3", [self] {
    if (self) self->EnterNormalMode();
  });
  wire(Gender1, "Gender1", [self] {
    if (self) self->GenCharOnly(true);
  });
  wire(Gender2, "Gender2", [self] {
    if (self) self->GenCharOnly(false);
  });
  wire(StartGameBtn, "StartGameBtn", [self] {
    if (self) self->StartGame();
  });
  wire(ShowBagPanel, "ShowBagPanel", [self] {
    if (self) SetShown(self->BagPanel, true, "BagPanel");
  });
  wire(ConfigBtn, "ConfigBtn", [self] {
    if (self) SetShown(self->configPanel, true, "configPanel");
  });
}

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
  const uint64_t money = GameSave::PlayerMoney();
  SetText(Money, GameConstant::ConvertIntToString(money), "Money");
  CheckCost();
  CheckCostUpgrade();
  CheckBuyHint();
}

void PanelHome::CheckBuyHint() {
  // Until the first card refresh has priced the next dumbbell (BuyId 0), Cost is a
  // placeholder 0 that every balance would "afford": no buy hint on that.
  if (BuyId != 0 && GameSave::PlayerMoney() >= Cost && GameSave::Tutorial() == 1) SetShown(Tutorial2, true, "Tutorial2");
}

void PanelHome::CheckCost() {
  // The buy buttons of the next-dumbbell card come with the shop.
}

void PanelHome::CheckCostUpgrade() {
  // The affordable-upgrade badge comes with the upgrade panel.
}

uint64_t PanelHome::ShownGainPerLift(const Item& item) const {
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
  if (!next) {
    // The best dumbbell is owned: Cost and BuyId keep their last values.
    SetShown(NextItem, false, "NextItem");
    return;
  }
  BuyId = next->ItemId;
  Cost = next->Cost;
  if (NextItemImg)
    NextItemImg->sprite = next->ItemSprite;
  else
    MissingWidget("NextItemImg");
  SetText(NextItemName, next->ItemName, "NextItemName");
  SetText(NextItemPowPerLift, GameConstant::ConvertIntToString(ShownGainPerLift(*next)), "NextItemPowPerLift");
  SetText(NextItemCost, GameConstant::ConvertIntToString(Cost), "NextItemCost");
  CheckCost();
  CheckBuyHint();
}

void PanelHome::InitFirstTime() {
  SetShown(CommonUI, false, "CommonUI");
  SetShown(normalUI, false, "normalUI");
  SetShown(FirstPanel, true, "FirstPanel");
  SetShown(ConfigBtn, false, "ConfigBtn");
  SetShown(Tutorial_name, true, "Tutorial_name");
  GenCharOnly(true);
}

void PanelHome::GenCharOnly(bool isMale) {
  if (GameplayManager* gm = GameplayManager::Instance()) gm->GenCharOnly(isMale);
}

void PanelHome::StartGame() {
  if (Playername)
    GameSave::GetPlayerName(Playername->text());  // exactly as typed, empty included
  else
    MissingWidget("Playername");
  SetShown(ConfigBtn, true, "ConfigBtn");
  SetShown(FirstPanel, false, "FirstPanel");
  SetShown(CommonUI, true, "CommonUI");
  SetShown(normalUI, true, "normalUI");
  SetShown(Tutorial_start, false, "Tutorial_start");
  SetShown(Tutorial_name, false, "Tutorial_name");
  if (GameplayManager* gm = GameplayManager::Instance()) gm->StartGame();
  if (GameSave::Tutorial() <= 0) SetShown(Tutorial_Click, true, "Tutorial_Click");
}

void PanelHome::EnterNormalMode() {
  GameplayManager* gm = GameplayManager::Instance();
  if (gm) gm->mode = GameplayManager::Mode::NORMAL;
  SetShown(normalUI, true, "normalUI");
  SetShown(CommonUI, true, "CommonUI");
  SetShown(PanelWin, false, "PanelWin");
  SetShown(PanelLose, false, "PanelLose");
  SetShown(findPanel, false, "findPanel");
  SetShown(waitUI, false, "waitUI");
  if (gm) gm->BackToNormal();
}

void PanelHome::ActLift() { StartCoroutine(FillLift()); }

engine::Routine PanelHome::FillLift() {
  if (LoadTime > 0) co_return;  // a gauge is already running
  const int run = ++gaugeRun_;
  GameplayManager* gm = GameplayManager::Instance();
  const float total = gm ? gm->GetTimeLiftSpeed() : 0.0f;
  LoadTime = total;
  while (LoadTime > 0) {
    if (LiftingFill) LiftingFill->fillAmount = 1.0f - LoadTime / total;
    LoadTime -= engine::Time::deltaTime();
    co_await engine::NextFrame();
    // This bar ran out last frame and a tap started the next one before it could end: the
    // new bar owns LoadTime now (two bars counting it down would let lifts come twice as fast).
    if (run != gaugeRun_) co_return;
  }
  co_await engine::WaitEndOfFrame();
  if (run == gaugeRun_ && LiftingFill) LiftingFill->fillAmount = 0.0f;
}

void PanelHome::ShowText(const std::string& text) {
  engine::Object* entry = nullptr;
  for (const auto& e : listRect) {
    if (e && !e->activeInHierarchy()) {
      entry = e.get();
      break;
    }
  }
  if (!entry) {
    if (!textPrefab || !popupContain) {
      engine::Log::Warning("PanelHome: no floating-text template or container; \"" + text + "\" not shown");
      return;
    }
    entry = textPrefab(*scene(), popupContain.get());
    if (!entry) {
      engine::Log::Warning("PanelHome: the floating-text template made nothing");
      return;
    }
    listRect.emplace_back(entry);
  }
  if (auto* label = entry->GetComponentInChildren<engine::Text>(true))
    label->text = text;
  else
    engine::Log::Warning("PanelHome: floating text without a label");
  // A UI element's local position is its anchored position inside the container.
  const float x = engine::Random::Range(-kFloatingTextSpread, kFloatingTextSpread);
  const float y = engine::Random::Range(-kFloatingTextSpread, kFloatingTextSpread);
  if (auto* rect = entry->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {x, y};
  entry->SetActive(true);
}

engine::Routine PanelHome::CheckRate() {
  while (true) {
    GameplayManager* gm = GameplayManager::Instance();
    if (gm && gm->mode == GameplayManager::Mode::NORMAL) rate += engine::Time::deltaTime();
    if (rate >= kRatePromptSeconds) {
      if (!GameSave::Rateus()) SetShown(rateUs, true, "rateUs");
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void PanelHome::ShowOffline() {
  engine::Log::Info("PanelHome: offline earnings and daily gift are not offered yet");
}
