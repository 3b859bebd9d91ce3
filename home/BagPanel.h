#pragma once
// The bag popup. For now it only closes; the entries, selection and equip/buy actions hang on
// the same component.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

class BagPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> CloseBtn;

  void Close();

 protected:
  void Awake() override;
};
