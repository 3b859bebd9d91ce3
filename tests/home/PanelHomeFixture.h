#pragma once
// A small home screen: a real scene with a canvas (play area first, as the game builds it),
// BuildHomeScreen, and a GameplayManager on small tables, over a fresh memory store and a
// seeded random source. The store is prepared before Launch(), which builds the scene the way
// a launch does and runs the first frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene/HomeScreen.h"
#include "common/Messenger.h"
#include "core/GameConstant.h"
#include "core/GameData.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "core/ListItem.h"
#include "core/ScaleData.h"
#include "core/UpgradeData.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "home/PanelHome.h"
#include "support/EngineFixture.h"

class PanelHomeFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::Seed(1234);

    // Item 1 is free; power per lift 50 under an earn bonus of 1.9 must show 50.
    items.listItem = {Dumbbell(1, "Bar", 0, 50), Dumbbell(2, "Iron", 100, 80), Dumbbell(3, "Steel", 500, 200)};
    Upgrade level0;
    level0.LiftSpeed = 1.0f;
    level0.EarnBonus = 1.9f;
    Upgrade level1;
    level1.LiftSpeed = 0.8f;
    level1.EarnBonus = 2.7f;
    level1.Cost = 300;
    upgrades.ListUpgrade = {level0, level1};
  }


  static Item Dumbbell(int id, const std::string& name, uint64_t cost, uint64_t pow) {
    Item i;
    i.ItemId = id;
    i.ItemName = name;
    i.ItemSprite = "item_" + std::to_string(id);
    i.Cost = cost;
    i.PowPerLift = pow;
    return i;
  }

  // A returning player: a dumbbell carried and the best one owned.
  static void StoreReturningPlayer(int carried = 1, int best = 1) {
    GameSave::GetMaxItemCarry(best);
    GameSave::GetItemCarry(carried);
  }

  void Launch() {
    NewScene();
    engine::Object* gmObject = scene->CreateObject("GameplayManager");
    gmObject->SetActive(false);  // configured first, as the scene file would deliver it
    gm = gmObject->AddComponent<GameplayManager>();
    gm->listItem = &items;
    gm->upgradeData = &upgrades;
    gm->gameData = &gameData;
    gm->scaleData = &scaleData;

    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    playArea = scene->CreateObject("PlayArea", canvas);
    playArea->AddComponent<engine::RectTransform>()->Stretch();
    playArea->AddComponent<engine::Image>(glm::vec4(0.0f))->raycastTarget = true;
    playArea->AddComponent<engine::Button>();

    home = BuildHomeScreen(*scene, canvas);
    ASSERT_NE(home, nullptr);
    gm->SetPanelHome(home);
    gmObject->SetActive(true);
    Frames(1);
  }

  void Run(double seconds) { Frames(int(seconds / kStep + 0.5)); }

  static bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
  template <class T>
  static bool Shown(const engine::Ref<T>& w) {
    return w && w->object()->activeInHierarchy();
  }
  static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }

  engine::Object* SellButton() const { return home->BtnSell->object(); }
  bool Pulsing() const { return scene->tweens().IsTweening(SellButton()); }

  ListItem items;
  UpgradeData upgrades;
  GameData gameData;
  ScaleData scaleData;
  GameplayManager* gm = nullptr;
  PanelHome* home = nullptr;
  engine::Object* canvas = nullptr;
  engine::Object* playArea = nullptr;
};
