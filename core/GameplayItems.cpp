// The dumbbells in the figures' hands.
#include "core/GameplayManager.h"

#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace {

// Removes only the child at index 0; a null or empty holder is left alone. Callers run it before
// AttachModel, so the new model replaces the old one instead of joining it.
void DestroyFirstChild(engine::Object* holder) {
  if (holder && holder->childCount() > 0) holder->scene()->Destroy(holder->GetChild(0));
}

}  // namespace

void GameplayManager::AttachModel(const Item* item, engine::Object* holder, bool scaleByBody) {
  if (!item || item->ItemPrefab.empty() || !holder) return;
  engine::Template make = engine::Templates::Get(item->ItemPrefab);
  if (!make) {
    engine::Log::Warning("no dumbbell model named " + item->ItemPrefab);
    return;
  }
  engine::Object* model = make(*scene(), nullptr);
  if (!model) return;
  // Multiplies the template's own scale by half the body's current one, read from the node and not
  // from the target: a body shown at 3 gives a factor of 1.5.
  if (scaleByBody && ScaleObject) model->transform.localScale *= 0.5f * ScaleObject->transform.localScale.x;
  model->SetParent(holder, true);
  model->transform.localPosition = glm::vec3(0.0f);
  // Models are authored in the hand's frame: a hand caught mid-swing must not twist them.
  model->transform.localRotation = glm::quat(1, 0, 0, 0);
}

void GameplayManager::ChangeItem() {
  engine::Log::Info("CREATE ITEM");
  const int id = GameSave::GetItemCarry();
  // Refreshed before the figure check because GainPerLift reads ItemCarry; the gain follows the
  // new dumbbell even while there is no figure to hold it.
  ItemCarry = CarriedItem();
  // The ids differ only when CarriedItem fell back to the first record.
  if (ItemCarry && ItemCarry->ItemId != id)
    engine::Log::Warning("carried dumbbell " + std::to_string(id) + " is not in the list; using the first");
  if (!player) {
    engine::Log::Info("NOT FOUND PLAYER");
    return;
  }
  engine::Object* holder = player->itemHolder.get();
  DestroyFirstChild(holder);
  AttachModel(ItemCarry, holder, true);
}

// Without the double hand this leaves the holder as it is; emptying it is the job of LeftRemove
// and LeftRemovePvp. The model keeps its template scale, unlike the right hand's.
void GameplayManager::LeftItemOn(PlayerUI* figure) {
  if (!doubleHand || !figure) return;
  ItemCarry = CarriedItem();
  engine::Object* holder = figure->itemHolder2.get();
  DestroyFirstChild(holder);
  AttachModel(ItemCarry, holder, false);
}

void GameplayManager::LeftItem() { LeftItemOn(player.get()); }
void GameplayManager::LeftItemPvp() { LeftItemOn(playerPvp.get()); }

void GameplayManager::LeftRemove() {
  if (player) DestroyFirstChild(player->itemHolder2.get());
}

void GameplayManager::LeftRemovePvp() {
  if (playerPvp) DestroyFirstChild(playerPvp->itemHolder2.get());
}
