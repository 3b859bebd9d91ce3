// The shop of the home screen: buying the next dumbbell with money or by a rewarded ad, the
// boost offers a purchase opens, the buttons that unlock with the best dumbbell owned, and the
// upgrade panel's button.
#include <string>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "core/ListItem.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "home/PanelHome.h"
#include "services/ads/AdsHelper.h"

std::function<void(float)> PanelHome::StampOfferClock;

namespace {

constexpr uint64_t kBuyHintMoney = 15;  // a first purchase this rich ends the buy hint
constexpr int kAutoClickUnlock = 3, kDuelUnlock = 5, kDoubleGainUnlock = 6, kDoubleHandUnlock = 9;
constexpr const char* kAdPlacement = "ViewAdsBuyItem";  // + the dumbbell's id

void Play(engine::AudioClipPtr MusicDB::*slot) {
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->*slot);
}

// Once the best dumbbell is the last one there is no next card: its place shows the best one,
// owned, with nothing to buy. Only the look: the next card itself stays hidden.
void ShowLastItemCard(PanelHome& home, const GameplayManager& gm, int best) {
  const Item* top = gm.listItem ? gm.listItem->GetItem(best) : nullptr;
  const bool last = top && gm.listItem->GetItem(best + 1) == nullptr;
  if (!home.NextItemMax) return;  // a layout without the card
  home.NextItemMax->SetActive(last);
  if (!last) return;
  if (home.NextItemMaxImg) home.NextItemMaxImg->sprite = top->ItemSprite;
  if (home.NextItemMaxName) home.NextItemMaxName->text = top->ItemName;
}

}  // namespace

void PanelHome::WireShopButtons() {
  Wire(NextItemBtnBuyEnough, "NextItemBtnBuyEnough", Call(&PanelHome::OnClickBuyItem));
  Wire(NextItemAds, "NextItemAds", Call(&PanelHome::ClickAdsItem));
  Wire(ShowUpgradePanel, "ShowUpgradePanel", Call(&PanelHome::ShowUpgrade));
}

void PanelHome::ShowFeatureButtons(int best) {
  GameplayManager* gm = GameplayManager::Instance();
  if (!gm) return;
  SetShown(AutoclickBoots, best >= kAutoClickUnlock && !gm->autoClickBoots, "AutoclickBoots");
  SetShown(DoubleGainBtn, best >= kDoubleGainUnlock && gm->doubleGain != 2, "DoubleGainBtn");
  SetShown(DoubleHandBtn, best >= kDoubleHandUnlock && !gm->doubleHand, "DoubleHandBtn");
  SetShown(PVPBtn, best >= kDuelUnlock, "PVPBtn");
  SetShown(PVPBtnFake, best < kDuelUnlock, "PVPBtnFake");
  ShowLastItemCard(*this, *gm, best);
  if (best >= kDuelUnlock && GameSave::Tutorial() == 2) {
    GameSave::Tutorial(3);
    SetShown(Tutorial3, true, "Tutorial3");
  }
}

void PanelHome::OnClickBuyItem() {
  Play(&MusicDB::SFX_Upgrae);  // also when the purchase is refused
  const int best = GameSave::GetMaxItemCarry();
  // After the last dumbbell BuyId keeps the last one's id, which is owned: nothing to buy.
  if (BuyId == 0 || BuyId <= best) return;
  const uint64_t money = GameSave::PlayerMoney();
  if (money < Cost) return;
  if (money >= kBuyHintMoney && GameSave::Tutorial() == 1) {
    GameSave::Tutorial(2);
    SetShown(Tutorial2, false, "Tutorial2");
  }
  // The offer goes by the best dumbbell before this purchase.
  bool offered = true;
  if (best == 2)
    ShowPopupAutoclick();
  else if (best == 5)
    ShowPopupDoubleGain();
  else if (best == 8)
    ShowPopupDoubleHand();
  else
    offered = false;
  if (offered && StampOfferClock) StampOfferClock(float(engine::Time::realtimeSinceStartup()));

  const int32_t id = BuyId;  // the card moves on to the following dumbbell during the writes
  GameSave::Operation purchase;
  GameSave::PlayerMoney(money - Cost);
  GameSave::GetMaxItemCarry(id);
  GameSave::GetItemCarry(id);
}

void PanelHome::ClickAdsItem() {
  Play(&MusicDB::SFX_button);
  engine::Ref<PanelHome> self(this);
  AdsHelper::ShowVideoRewardedAd(kAdPlacement + std::to_string(BuyId), [self](bool rewarded) {
    if (PanelHome* h = self.get()) h->OnClickAdsItem(rewarded);
  });
}

void PanelHome::OnClickAdsItem(bool rewarded) {
  if (!rewarded) return;
  // The card's dumbbell as the reward arrives. If it is owned by then (the last one bought, the
  // card gone), the reward grants nothing rather than lower or repeat the best dumbbell.
  const int32_t id = BuyId;
  if (id == 0 || id <= GameSave::GetMaxItemCarry()) {
    engine::Log::Info("PanelHome: dumbbell " + std::to_string(id) + " is owned already; the ad grants nothing");
    return;
  }
  GameSave::SessionRewardCount(GameSave::SessionRewardCount() + 1);
  Play(&MusicDB::SFX_Upgrae);
  GameSave::Operation grant;
  GameSave::GetMaxItemCarry(id);
  GameSave::GetItemCarry(id);
}

void PanelHome::ShowUpgrade() {
  Play(&MusicDB::SFX_button);
  SetShown(UpgradePanel, true, "UpgradePanel");
}
