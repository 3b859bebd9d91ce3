/*
 * Keeps the detail area and its buttons in step with the stored money, best id and carried id.
 * Entry clicks lead to SelectItem, which sets Selected; the buy, equip and ad handlers then act on
 * Selected and check ownership again, because the save can change while the panel is open. Buying
 * and the ad reward both end by storing the best and carried ids and switching to the carried
 * buttons. The list is built on the first showing after the initial hide, and SelectItem for the
 * carried dumbbell fills the detail area during that build.
 */
#include "home/BagPanel.h"

#include <string>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "home/BagItem.h"
#include "home/PanelHome.h"
#include "services/ads/AdsHelper.h"

namespace {

constexpr glm::vec4 kCannotPay{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kCanPay{0.0f, 0.0f, 1.0f, 1.0f};

void Play(engine::AudioClipPtr MusicDB::*slot) {
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->*slot);
}

void Show(engine::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}
void Show(const engine::Ref<engine::Object>& o, bool shown) { Show(o.get(), shown); }
void Show(const engine::Ref<engine::Button>& b, bool shown) { Show(b ? b->object() : nullptr, shown); }

}  // namespace

void BagPanel::Awake() {
  engine::Ref<BagPanel> self(this);
  moneyListener_ = Messenger::AddListener(GameConstant::MONEY_CHANGE, [self] {
    if (self) self->CheckCost();
  });
  // Takes a member function pointer so that the four buttons share one null check and one warning.
  // A missing button is logged and the rest are still wired.
  auto wire = [&self](const engine::Ref<engine::Button>& b, const char* what, void (BagPanel::*fn)()) {
    if (!b) {
      engine::Log::Warning(std::string("BagPanel: no ") + what + " button");
      return;
    }
    b->AddListener([self, fn] {
      if (BagPanel* p = self.get()) (p->*fn)();
    });
  };
  wire(CloseBtn, "close", &BagPanel::Close);
  wire(EquipBtn, "equip", &BagPanel::EquipItem);
  wire(CostBtn, "buy", &BagPanel::BuyItem);
  wire(AdsBtn, "ad", &BagPanel::ViewAds);
}

void BagPanel::OnDestroy() {
  if (moneyListener_) Messenger::RemoveListener(GameConstant::MONEY_CHANGE, moneyListener_);
  moneyListener_ = 0;
}

void BagPanel::OnEnable() {
  if (!init) return;  // the showing that makes the panel, before its first hide
  Play(&MusicDB::SFX_button);
  // built_ stays false when BuildList lacks something it needs, so this check doubles as the
  // retry.
  if (!built_) BuildList();
}

void BagPanel::OnDisable() {
  // The flag is tested before it is set; the other order would make the first hide audible.
  if (init) Play(&MusicDB::SFX_button);
  init = true;
}

void BagPanel::Close() { object()->SetActive(false); }

void BagPanel::BuildList() {
  GameplayManager* gm = GameplayManager::Instance();
  if (!gm || !gm->listItem || !entryTemplate || !container) {
    // Tried again at the next showing.
    engine::Log::Warning("BagPanel: no dumbbell list, entry template or container; the bag stays empty");
    return;
  }
  // Set before the loop, so an entry that fails to build is left out for good and a later showing
  // does not add the others twice.
  built_ = true;
  engine::Ref<BagPanel> self(this);
  for (const Item& it : gm->listItem->listItem) {
    engine::Object* o = entryTemplate(*scene(), container.get());
    BagItem* entry = o ? o->GetComponent<BagItem>() : nullptr;
    if (!entry) {
      engine::Log::Error("BagPanel: the entry template made no BagItem; dumbbell " + std::to_string(it.ItemId) +
                         " is left out");
      continue;
    }
    // The id is copied for the click callback, which outlives this loop's reference to the list
    // element.
    const int32_t id = it.ItemId;
    o->name = "BagItem" + std::to_string(id);
    entry->itemId = id;
    // Runs before SelectItem below, because it paints the plain carried tint and would otherwise
    // cover the selection tint.
    entry->InitBagItem();
    entry->Call = [self, id] {
      if (self) self->SelectItem(id);
    };
    if (id == GameSave::GetItemCarry()) {
      SelectItem(id);
      // The bag opens on the dumbbell in hand, wherever it is in the list.
      if (RevealEntry) RevealEntry(o);
    }
  }
}

// One stored id stands for everything owned: with a best id of 4, dumbbells 1 to 4 count as owned
// and 5 does not. This relies on ids rising in the order of purchase.
bool BagPanel::Owned(const Item& item) { return item.ItemId <= GameSave::GetMaxItemCarry(); }

void BagPanel::SelectItem(int32_t id) {
  Messenger::Broadcast(GameConstant::SELECT_BAG_ITEM, id);
  GameplayManager* gm = GameplayManager::Instance();
  const Item* item = gm && gm->listItem ? gm->listItem->GetItem(id) : nullptr;
  // On an unknown id, Selected and the detail area keep the previous dumbbell.
  if (!item) {
    engine::Log::Warning("BagPanel: no dumbbell " + std::to_string(id) + " to show");
    return;
  }
  Selected = item;
  if (SelectedItem) SelectedItem->sprite = item->ItemSprite;
  if (SelectedName) SelectedName->text = item->ItemName;
  if (SelectedGain)
    SelectedGain->text = "Gain muscle " + GameConstant::ConvertIntToString(PanelHome::ShownGainPerLift(*item));

  if (id == GameSave::GetItemCarry()) {
    ShowCarried();
  } else if (Owned(*item)) {
    Show(EquipBtn, true);
    Show(Equiped, false);
    Show(CostBtn, false);
    Show(AdsBtn, false);
  } else {
    Show(EquipBtn, false);
    Show(Equiped, false);
    Show(CostBtn, true);
    // Every digit here; the entry's badge has the short form.
    if (SelectedCost) SelectedCost->text = std::to_string(item->Cost);
    Show(AdsBtn, true);
    // Needs Selected, set above, and colours the buy button at once rather than at the next money
    // change.
    CheckCost();
  }
}

void BagPanel::ShowCarried() {
  Show(EquipBtn, false);
  Show(Equiped, true);
  Show(CostBtn, false);
  Show(AdsBtn, false);
}

void BagPanel::CheckCost() {
  // Money can change with nothing selected or with an owned dumbbell shown; there is no price to
  // judge in either case.
  if (!Selected || Owned(*Selected) || !CostBtn) return;
  // Having exactly the price counts as able to pay, matching the test in BuyItem.
  if (auto* image = CostBtn->object()->GetComponent<engine::Image>())
    image->color = GameSave::PlayerMoney() < Selected->Cost ? kCannotPay : kCanPay;
}

void BagPanel::EquipItem() {
  Play(&MusicDB::SFX_button);
  if (!Selected || !Owned(*Selected)) return;  // the button is only up for an owned dumbbell
  // Called with an argument, GetItemCarry stores the id; without one it reads it.
  GameSave::GetItemCarry(Selected->ItemId);
  Show(EquipBtn, false);
  Show(Equiped, true);
}

void BagPanel::BuyItem() {
  // Also stops a second click: the first purchase raises the best id to this one, so the dumbbell
  // is owned by then.
  if (!Selected || Owned(*Selected)) return;  // bought meanwhile from the home screen
  const uint64_t money = GameSave::PlayerMoney();
  // The amounts are unsigned: paying 800 out of 500 would wrap round to an enormous balance, so
  // the subtraction below depends on this return.
  if (money < Selected->Cost) return;
  Play(&MusicDB::SFX_Upgrae);
  const int32_t id = Selected->ItemId;
  {
    // Lives just for this block, so the payment and both id changes fall within one operation,
    // which ends before the buttons are redrawn.
    GameSave::Operation purchase;
    GameSave::PlayerMoney(money - Selected->Cost);
    GameSave::GetMaxItemCarry(id);
    GameSave::GetItemCarry(id);
  }
  ShowCarried();
}

void BagPanel::ViewAds() {
  if (!Selected) return;
  engine::Ref<BagPanel> self(this);
  // The placement name carries the id, as in "ViewAdsBuyItem7" for dumbbell 7. The callback
  // captures the panel but not the id, so OnViewAds works from the selection at that later moment.
  AdsHelper::ShowVideoRewardedAd(kAdPlacement + std::to_string(Selected->ItemId), [self](bool rewarded) {
    if (self) self->OnViewAds(rewarded);
  });
}

void BagPanel::OnViewAds(bool rewarded) {
  // The dumbbell selected when the reward arrives, and only while it is still not owned: a
  // reward for one bought meanwhile must not lower the best id.
  if (!rewarded || !Selected || Owned(*Selected)) return;
  Play(&MusicDB::SFX_win);
  const int32_t id = Selected->ItemId;
  {
    // The same grouping as in BuyItem, without a payment.
    GameSave::Operation grant;
    GameSave::GetMaxItemCarry(id);
    GameSave::GetItemCarry(id);
  }
  ShowCarried();
}
