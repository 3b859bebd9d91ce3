#include "ui/dialogs/PanelController.h"

engine::Ref<PanelController> PanelController::instance;

PanelController* PanelController::Instance() {
  if (PanelController* host = instance.get()) return host;
  engine::Scene* scene = engine::Scene::Current();
  return scene ? scene->FindObjectOfType<PanelController>(true) : nullptr;
}

engine::Object* PanelController::PrefabOf(const PanelAssets::Entry& entry) {
  // Each template is built once per scene, on the shelf, and copied from there.
  engine::Scene& scene = *object()->scene();
  if (engine::Object* built = ui::Prefab::Find(scene, entry.name)) return built;
  return ui::Prefab::Make(scene, entry.name, entry.build);
}
