#pragma once
// One dumbbell of the bag: locked, buyable (the next one), owned or carried, drawn from the
// stored best and carried ids on every "ITEM_CHANGE", so it follows purchases made anywhere.
// Its background shows the selection ("SELECT_BAG_ITEM" carries the selected id). A click runs
// `Call`, which the bag sets to select this dumbbell.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "common/Messenger.h"
#include "core/Item.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BagItem : public engine::Component {
 public:
  enum class State { Locked, Buyable, Carried, Owned };

  // Background tints.
  static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kCarried{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 kSelected{0.6415094f, 0.6415094f, 0.6415094f, 1.0f};
  static constexpr glm::vec4 kSelectedCarried{0.05f, 0.9f, 0.0f, 1.0f};

  int32_t itemId = 0;
  engine::Ref<engine::Button> btn;         // this entry's own button, taken when created
  const Item* item = nullptr;              // looked up when the entry is unlocked
  std::function<void()> Call;              // what a click does
  engine::Ref<engine::Image> ImgSprite;
  engine::Ref<engine::Text> ItemName, ItemCostText;
  engine::Ref<engine::Object> ItemCost, ItemOwned, ItemSelected, LockObject, UnLockObject;
  engine::Ref<engine::Image> thisSprite;   // this entry's own background, taken when created

  // Applies the entry state for the stored best and carried ids.
  void InitBagItem();
  // Tints the background for the selected id.
  void OnSelectedBagItem(int32_t id);
  void OnClickBagItem();

  // The state the last InitBagItem drew.
  State state() const { return state_; }
  static const char* StateName(State s);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  State state_ = State::Locked;
  Messenger::ListenerId selectListener_ = 0, itemListener_ = 0;
};
