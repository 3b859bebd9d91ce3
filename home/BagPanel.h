#pragma once
// The bag popup: one entry per dumbbell of the list (made from the entry template the first
// time the bag is shown, kept for the run), a detail area for the selected dumbbell, and its
// equip, buy and get-by-ad buttons. Only the next dumbbell can be bought; the price is paid
// once, and a dumbbell that has meanwhile become owned is neither charged nor granted again.
//
// Made as the scene loads it: the layout shows the configured panel once and hides it at once,
// so it wires itself then and that first hide is silent; every later show and hide clicks.
#include <cstdint>
#include <functional>

#include "common/Messenger.h"
#include "core/Item.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BagPanel : public engine::Component {
 public:
  static constexpr const char* kAdPlacement = "ViewAdsBuyItem";  // + the dumbbell's id

  engine::Template entryTemplate;        // builds one entry (a BagItem) under a parent
  const Item* Selected = nullptr;        // the dumbbell in the detail area; none until selected
  engine::Ref<engine::Image> SelectedItem;
  engine::Ref<engine::Text> SelectedName, SelectedGain, SelectedCost;
  engine::Ref<engine::Object> container;  // parent of the entries
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Object> Equiped;
  engine::Ref<engine::Button> EquipBtn, CostBtn, AdsBtn;
  bool init = false;  // false until the panel has been hidden once; silences that first hide
  // Brings an entry into view (the grid's scrolling, set by the layout; may be empty).
  std::function<void(engine::Object* entry)> RevealEntry;

  // Shows `id` in the detail area and tells every entry ("SELECT_BAG_ITEM").
  void SelectItem(int32_t id);
  // Tints the buy button by whether the money pays for the selected dumbbell (red: it does not).
  void CheckCost();
  void EquipItem();
  void BuyItem();
  void ViewAds();
  void OnViewAds(bool rewarded);
  void Close();

  bool built() const { return built_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildList();
  // The detail buttons once the selected dumbbell is carried.
  void ShowCarried();
  static bool Owned(const Item& item);

  bool built_ = false;
  Messenger::ListenerId moneyListener_ = 0;
};
