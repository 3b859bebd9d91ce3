/*
 * Derives one entry's whole look from two stored ids, the best and the carried one. Awake hooks up
 * the button and the two broadcasts; after that InitBagItem recomputes the state from scratch on
 * each item change, while OnSelectedBagItem repaints just the background. Both write the same
 * tint, so whichever ran last decides it. itemId must be set before InitBagItem runs, since the
 * lookup and the comparisons depend on it.
 */
#include "home/BagItem.h"

#include <string>

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Log.h"

namespace {

void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void BagItem::Awake() {
  btn = object()->GetComponent<engine::Button>();
  thisSprite = object()->GetComponent<engine::Image>();
  engine::Ref<BagItem> self(this);
  if (btn)
    btn->AddListener([self] {
      if (self) self->OnClickBagItem();
    });
  else
    engine::Log::Warning("BagItem: entry " + object()->name + " has no button; it cannot be selected");
  selectListener_ = Messenger::AddListener(GameConstant::SELECT_BAG_ITEM, [self](int32_t id) {
    if (self) self->OnSelectedBagItem(id);
  });
  itemListener_ = Messenger::AddListener(GameConstant::ITEM_CHANGE, [self] {
    if (self) self->InitBagItem();
  });
}

void BagItem::OnDestroy() {
  // An id of 0 stands for no registration.
  if (selectListener_) Messenger::RemoveListener(GameConstant::SELECT_BAG_ITEM, selectListener_);
  if (itemListener_) Messenger::RemoveListener(GameConstant::ITEM_CHANGE, itemListener_);
  selectListener_ = itemListener_ = 0;
}

void BagItem::InitBagItem() {
  const int best = GameSave::GetMaxItemCarry();
  const int carried = GameSave::GetItemCarry();
  GameplayManager* gm = GameplayManager::Instance();
  const Item* found = gm && gm->listItem ? gm->listItem->GetItem(itemId) : nullptr;
  // Compared in 64 bits: a hand-edited best id of INT_MAX must not wrap "best + 1".
  const bool locked = int64_t(itemId) > int64_t(best) + 1;
  // With a best id of 3, entry 4 passes and entry 5 is locked. The early return leaves item, the
  // texts and the tint as they were.
  if (locked || !found) {
    if (!found && !locked) engine::Log::Warning("BagItem: no dumbbell " + std::to_string(itemId) + "; shown locked");
    state_ = State::Locked;
    Show(LockObject, true);
    Show(UnLockObject, false);
    if (btn) btn->interactable = false;
    return;
  }
  item = found;
  Show(UnLockObject, true);
  Show(LockObject, false);
  if (ImgSprite) ImgSprite->sprite = item->ItemSprite;
  if (ItemName) ItemName->text = item->ItemName;
  if (btn) btn->interactable = true;

  // Tested before ownership because a carried id normally satisfies itemId <= best too. With best
  // 4 and carried 2, entry 2 is Carried, 1 and 4 are Owned, and 5 is Buyable.
  if (itemId == carried) {
    state_ = State::Carried;
    if (thisSprite) thisSprite->color = kCarried;
  } else if (itemId <= best) {
    state_ = State::Owned;
    if (thisSprite) thisSprite->color = kWhite;
  } else {
    state_ = State::Buyable;  // the background keeps its tint
    if (ItemCostText) ItemCostText->text = GameConstant::ConvertIntToString(item->Cost);
  }
  Show(ItemCost, state_ == State::Buyable);
  Show(ItemOwned, state_ == State::Owned);
  Show(ItemSelected, state_ == State::Carried);
}

// An entry whose id does not match repaints itself as well, which is how the previously selected
// one loses its highlight.
void BagItem::OnSelectedBagItem(int32_t id) {
  if (!thisSprite) return;
  const bool carried = itemId == GameSave::GetItemCarry();
  if (itemId == id)
    thisSprite->color = carried ? kSelectedCarried : kSelected;
  else
    thisSprite->color = carried ? kCarried : kWhite;
}

void BagItem::OnClickBagItem() {
  // Calling an empty std::function throws, so an entry with no action set ignores the click.
  if (Call) Call();
}

const char* BagItem::StateName(State s) {
  switch (s) {
    case State::Locked: return "locked";
    case State::Buyable: return "buyable";
    case State::Carried: return "carried";
    case State::Owned: return "owned";
  }
  return "?";
}
