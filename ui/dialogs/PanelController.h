#pragma once
// The dialog host: one scene component under which the dialogs of PanelAssets are made on first
// use (see PanelBase). Not the stackable panel of ui/panels, which lives in its own namespace.
#include <string>

#include "common/TypeName.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "ui/dialogs/PanelAssets.h"
#include "ui/panels/Prefab.h"

class PanelController : public engine::Component {
 public:
  // The registered host (the last one created), else the first one in the current scene.
  static PanelController* Instance();

  // A new copy, under this host, of the first template in PanelAssets that carries a T; null
  // (with "Not found " and "Not found panel" logged) when none does.
  template <class T>
  T* GetInstance();

 protected:
  void Awake() override { instance = this; }

 private:
  engine::Object* PrefabOf(const PanelAssets::Entry& entry);
  static engine::Ref<PanelController> instance;
};

template <class T>
T* PanelController::GetInstance() {
  for (const PanelAssets::Entry& entry : PanelAssets::Instance()->Datas) {
    engine::Object* prefab = PrefabOf(entry);
    if (!prefab || !prefab->GetComponent<T>()) continue;
    engine::Object* copy = ui::Prefab::Instantiate(prefab, object());
    if (T* t = copy ? copy->GetComponent<T>() : nullptr) return t;
  }
  engine::Log::Error("Not found " + TypeName<T>());
  engine::Log::Error("Not found panel");
  return nullptr;
}
