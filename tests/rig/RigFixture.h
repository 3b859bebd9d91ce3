#pragma once
// A small stage for the character rig: a camera at +Z looking at the figures, a canvas, and a
// gameplay controller that only answers questions (its start-up never runs), over a memory
// store. Figures come from the real templates.
#include <gtest/gtest.h>

#include <memory>

#include "app/scene/FigureTemplates.h"
#include "common/Messenger.h"
#include "core/GameplayManager.h"
#include "core/PlayerUI.h"
#include "core/ScaleData.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"

class RigFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    NewScene();

    engine::Object* cam = scene->CreateObject("Main Camera");
    camera = cam->AddComponent<engine::Camera>();
    cam->transform.localPosition = {0, 2.2f, 9};
    cam->transform.localRotation = engine::LookRotation(glm::vec3(0, 1.2f, 0) - cam->transform.localPosition);
    scene->CreateObject("Canvas")->AddComponent<engine::Canvas>();

    // Shape steps: 0 and 1 share body 1, 2 is body 2, 3 names no body, the last (4) is body 4.
    shapes.ListScale = {{1.0f, 1.0f, 1}, {1.1f, 1.05f, 1}, {1.3f, 1.2f, 2}, {1.4f, 1.25f, 7}, {1.9f, 1.6f, 4}};
    engine::Object* gmObject = scene->CreateObject("GameplayManager");
    gm = gmObject->AddComponent<GameplayManager>();
    gm->SetEnabled(false);  // a question-answering controller: no first-launch flow
    gm->scaleData = &shapes;
    gm->mode = GameplayManager::Mode::NORMAL;

    RegisterFigureTemplates();
  }

  void TearDown() override {
    PlayerUI::RequestRewardedAd = nullptr;
    PlayerUI::StartSuperBoots = nullptr;
    EngineFixture::TearDown();
  }

  PlayerUI* MakeFigure(const char* templateName = "Prefab", glm::vec3 at = glm::vec3(0.0f)) {
    engine::Object* stand = scene->CreateObject("ScaleObject");
    stand->transform.localPosition = at;
    engine::Object* figure = engine::Templates::Get(templateName)(*scene, stand);
    return figure ? figure->GetComponent<PlayerUI>() : nullptr;
  }


  ScaleData shapes;
  engine::Camera* camera = nullptr;
  GameplayManager* gm = nullptr;
};
