#include "home/UpgradeContent.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "services/ads/AdsHelper.h"

namespace {

// What the price reads at the last level (a named string: g++ 12 warns about a bogus overlap
// when a literal is assigned here).
const std::string kNoPrice = "-";

void Play(engine::AudioClipPtr MusicDB::*slot) {
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->*slot);
}

}  // namespace

int UpgradeContent::Level(UpgradeType type) {
  switch (type) {
    case UpgradeType::LIFT: return GameSave::PlayerLiftSpeedUpgrade();
    case UpgradeType::EARN: return GameSave::PlayerEarnUpgrade();
    case UpgradeType::OFFBONUS: return GameSave::PlayerOfflineUpgrade();
  }
  return 0;
}

const Upgrade* UpgradeContent::NextRecord(UpgradeType type) {
  GameplayManager* gm = GameplayManager::Instance();
  if (!gm || !gm->upgradeData) return nullptr;
  const int level = Level(type);
  // A hand-edited level of INT_MAX has no level above it (and must not wrap to INT_MIN).
  if (level == INT_MAX) return nullptr;
  return gm->upgradeData->GetUpgrade(level + 1);
}

std::string UpgradeContent::ValueText(UpgradeType type, const Upgrade& record) {
  float value = 0;
  switch (type) {
    case UpgradeType::LIFT: value = record.LiftSpeed; break;
    case UpgradeType::EARN: value = record.EarnBonus; break;
    case UpgradeType::OFFBONUS: value = record.OfflineBonus; break;
  }
  // The shortest text that reads back as the same float: 0.972f shows 0.972, not 0.97200000.
  // At least as many digits as the whole part has, so 5760 does not turn into 5.76e+03.
  int whole = 1;
  for (float v = std::fabs(value); v >= 10.0f && whole < 9; v /= 10.0f) ++whole;
  char buf[32];
  for (int digits = whole; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
}

void UpgradeContent::Awake() {
  BuyBtnSprite = BuyUpgrade ? BuyUpgrade->object()->GetComponent<engine::Image>() : nullptr;
  engine::Ref<UpgradeContent> self(this);
  moneyListener_ = Messenger::AddListener(GameConstant::MONEY_CHANGE, [self] {
    if (self) self->OnMoneyChange();
  });
  upgradeListener_ = Messenger::AddListener(GameConstant::ON_UPGRADE_BUY, [self] {
    if (self) self->SetData();
  });
  if (BuyUpgrade)
    BuyUpgrade->AddListener([self] {
      if (self) self->OnUpgradeClick();
    });
  else
    engine::Log::Warning("UpgradeContent: no buy button on " + object()->name);
  if (ViewAds)
    ViewAds->AddListener([self] {
      if (self) self->ClickViewAds();
    });
  else
    engine::Log::Warning("UpgradeContent: no ad button on " + object()->name);
}

void UpgradeContent::OnDestroy() {
  if (moneyListener_) Messenger::RemoveListener(GameConstant::MONEY_CHANGE, moneyListener_);
  if (upgradeListener_) Messenger::RemoveListener(GameConstant::ON_UPGRADE_BUY, upgradeListener_);
  moneyListener_ = upgradeListener_ = 0;
}

void UpgradeContent::SetData() {
  const Upgrade* next = NextRecord(type);
  if (Maxed) Maxed->SetActive(!next);
  if (NextInfo) NextInfo->SetActive(next != nullptr);
  if (!next) {
    // The last level: the value and the tint stay as they were.
    if (CostText) CostText->text = kNoPrice;
    Cost = 0;
    return;
  }
  if (ValueUpgradeText) ValueUpgradeText->text = ValueText(type, *next);
  Cost = next->Cost;
  if (CostText) CostText->text = GameConstant::ConvertIntToString(Cost);
  OnMoneyChange();
}

void UpgradeContent::OnMoneyChange() {
  if (BuyBtnSprite) BuyBtnSprite->color = GameSave::PlayerMoney() >= Cost ? kCanPay : kCannotPay;
}

void UpgradeContent::RaiseLevel() {
  const int level = Level(type) + 1;  // NextRecord exists, so the level is below INT_MAX
  switch (type) {
    case UpgradeType::LIFT: GameSave::PlayerLiftSpeedUpgrade(level); break;
    case UpgradeType::EARN: GameSave::PlayerEarnUpgrade(level); break;
    case UpgradeType::OFFBONUS: GameSave::PlayerOfflineUpgrade(level); break;
  }
}

void UpgradeContent::OnUpgradeClick() {
  // The table, not the price, says whether there is a next level, so a free level is
  // bought like any other.
  const Upgrade* next = NextRecord(type);
  if (!next) return;
  const uint64_t money = GameSave::PlayerMoney();
  const uint64_t price = next->Cost;
  if (money < price) return;
  Play(&MusicDB::SFX_Upgrae);
  GameSave::Operation purchase;
  GameSave::PlayerMoney(money - price);
  RaiseLevel();
}

void UpgradeContent::ClickViewAds() {
  engine::Ref<UpgradeContent> self(this);
  std::string placement = kAdPlacement;
  placement += GameConstant::UpgradeTypeName(type);
  AdsHelper::ShowVideoRewardedAd(placement, [self](bool rewarded) {
    if (self) self->OnViewAds(rewarded);
  });
}

void UpgradeContent::OnViewAds(bool rewarded) {
  // At the last level the reward gives nothing.
  if (!rewarded || !NextRecord(type)) return;
  Play(&MusicDB::SFX_win);
  RaiseLevel();
}
