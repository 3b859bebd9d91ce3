#pragma once
// One row of the upgrade panel: the next level of one upgrade (lift speed, earn bonus or
// offline bonus), its price, and buying it with money or getting it by a rewarded ad. At the
// last level the row shows "-" and refuses both. The row refreshes each time it is shown and on
// every "ON_UPGRADE_BUY"; the buy button is white while the money pays for it, red otherwise
// ("MONEY_CHANGE").
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "common/Messenger.h"
#include "core/GameConstant.h"
#include "core/Upgrade.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UpgradeContent : public engine::Component {
 public:
  using UpgradeType = GameConstant::UpgradeType;
  static constexpr const char* kAdPlacement = "ViewAdsUpgrade";  // + LIFT, EARN or OFFBONUS
  static constexpr glm::vec4 kCanPay{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kCannotPay{1.0f, 0.0f, 0.0f, 1.0f};

  uint64_t Cost = 0;  // price of the next level; 0 when there is none
  engine::Ref<engine::Text> CostText, ValueUpgradeText;
  engine::Ref<engine::Button> ViewAds, BuyUpgrade;
  engine::Ref<engine::Image> BuyBtnSprite;  // the image of BuyUpgrade, taken when created
  UpgradeType type = UpgradeType::LIFT;
  // The look of the last level (optional): `Maxed` shows in place of `NextInfo`, the group of
  // the next level's value.
  engine::Ref<engine::Object> Maxed, NextInfo;

  void SetData();
  void OnMoneyChange();
  void OnUpgradeClick();
  void ClickViewAds();
  void OnViewAds(bool rewarded);

  // The stored level of an upgrade, and the record its next purchase gives (none at the last
  // level, or without a table).
  static int Level(UpgradeType type);
  static const Upgrade* NextRecord(UpgradeType type);
  // The next record's value for this type as plain decimal text ("1.5", "0.75", "35").
  static std::string ValueText(UpgradeType type, const Upgrade& record);

 protected:
  void Awake() override;
  void OnEnable() override { SetData(); }
  void OnDestroy() override;

 private:
  // One level up for this row's type (the stored level broadcasts "ON_UPGRADE_BUY").
  void RaiseLevel();
  Messenger::ListenerId moneyListener_ = 0, upgradeListener_ = 0;
};
