#pragma once
// The shared single-instance base of scene objects. Instance finds the T of the current scene
// (or makes one on a new object named "(singleton) T" that survives scene loads) and records
// it. When a T wakes up while another T exists, the second one found is destroyed.
#include <string>
#include <typeinfo>

#include "common/TypeName.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* t = Recorded().get()) return t;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    T* found = scene->FindObjectOfType<T>(true);
    if (!found) {
      engine::Object* o = scene->CreateObject("(singleton) " + TypeName<T>());
      found = o->AddComponent<T>();
      o->dontDestroyOnLoad = true;
    }
    Recorded() = found;
    return found;
  }
  static bool HasInstance() { return bool(Recorded()); }

 protected:
  void Awake() override {
    engine::Scene* scene = this->scene();
    auto all = scene->FindObjectsOfType<T>(true);
    if (all.size() > 1) {
      scene->Destroy(all[1]->object());
      return;
    }
    if (!Recorded()) Recorded() = static_cast<T*>(this);
  }

 private:
  static engine::Ref<T>& Recorded() {
    static engine::Ref<T> r;
    return r;
  }
};
