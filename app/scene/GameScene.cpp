#include "app/scene/GameScene.h"

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

void BuildGameScene(engine::Scene& scene) {
  engine::Object* cam = scene.CreateObject("Main Camera");
  cam->AddComponent<engine::Camera>();
  cam->transform.localPosition = {0, 4, 14};
  cam->transform.localRotation = engine::LookRotation(glm::vec3(0, 3, 0) - cam->transform.localPosition);
  scene.CreateObject("Canvas")->AddComponent<engine::Canvas>();
}
