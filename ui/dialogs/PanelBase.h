#pragma once
// The base of the host's dialogs: one dialog of each class T, made through the host on first use
// (and again if it was destroyed), shown and hidden by switching its object on and off. No
// transition, no stack.
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/dialogs/PanelController.h"

template <class T>
class PanelBase : public engine::Component {
 public:
  // The dialog of class T; null when there is no host or no template for it.
  static T* Instance() {
    if (T* t = mInstance.get()) return t;
    ::PanelController* host = ::PanelController::Instance();
    if (!host) {
      engine::Log::Warning("PanelBase: no dialog host in the scene for " + TypeName<T>());
      return nullptr;
    }
    T* made = host->template GetInstance<T>();
    mInstance = made;
    return made;
  }

  // Both act on the class's dialog, whichever object the call was made on.
  void Show() {
    if (T* t = Instance()) t->object()->SetActive(true);
  }
  void Hide() {
    if (T* t = Instance()) t->object()->SetActive(false);
  }

 protected:
  void Awake() override {
    if (!mInstance) mInstance = static_cast<T*>(this);
  }

 private:
  static inline engine::Ref<T> mInstance;
};
