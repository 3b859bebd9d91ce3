// The controller's life: registration, the first frame of a launch, character creation.
#include "core/GameplayManager.h"

#include <cmath>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

std::function<void()> GameplayManager::QuitReport;

void GameplayManager::Awake() {
  Singleton<GameplayManager>::Awake();
  // An object the base call leaves not alive must register nothing, so it stops here.
  if (!Alive()) return;
  itemChangeListener_ = Messenger::AddListener(GameConstant::ITEM_CHANGE, [this] { ChangeItem(); });
  engine::Time::SetTargetFrameRate(60);
  scene()->AddLifecycleListener(this, [](const char* what) {
    if (std::string(what) != "quit") return;
    if (QuitReport) QuitReport();
  });
}

void GameplayManager::OnDestroy() {
  // The listener captures this object, so it has to go before the object does. An id of 0 means
  // none was registered.
  if (itemChangeListener_) Messenger::RemoveListener(GameConstant::ITEM_CHANGE, itemChangeListener_);
  itemChangeListener_ = 0;
}

void GameplayManager::Start() {
  GameSave::SessionInternCount(0);
  GameSave::SessionRewardCount(0);
  if (GameSave::GetItemCarry() != 0) {
    if (HomeScreenCalls* home = panelHome()) home->ShowOffline();
    GeneCharacter();
  } else {
    // A stored dumbbell id of 0 marks a first launch. WAIT keeps taps from lifting until StartGame
    // leads to GeneCharacter, which sets NORMAL.
    mode = Mode::WAIT;
    if (HomeScreenCalls* home = panelHome()) home->InitFirstTime();
  }
  GetPlayerName();
  if (MusicDB* db = MusicDB::Instance())
    if (MusicManager* mm = MusicManager::Instance()) mm->PlayMusic(db->Music_BG);
}

void GameplayManager::CheckOfflineTime() {
  if (HomeScreenCalls* home = panelHome()) home->ShowOffline();
}

// ---- Character creation ---------------------------------------------------------------------

void GameplayManager::GenCharOnly(bool isMale) {
  auto pose = [](engine::Object* preview, float victory) {
    if (!preview) return;
    if (auto* a = preview->GetComponentInChildren<engine::Animator>(true)) a->SetFloat("Victory", victory);
  };
  pose(createAccPrefabMale.get(), isMale ? 1.0f : 0.0f);
  pose(createAccPrefabFemale.get(), isMale ? 0.0f : 1.0f);
  // Stores 0 for male and 1 for female; GeneCharacter later picks Prefab2 for any value but 0.
  GameSave::GetSex(isMale ? 0 : 1);
}

void GameplayManager::StartGame() {
  // Stored first, because CarriedItem returns null for id 0. It also makes the next launch take
  // the returning player's path.
  GameSave::GetItemCarry(1);
  ItemCarry = CarriedItem();
  GeneCharacter();
}

void GameplayManager::GeneCharacter() {
  if (createAccPrefabMale) scene()->Destroy(createAccPrefabMale.get());
  if (createAccPrefabFemale) scene()->Destroy(createAccPrefabFemale.get());
  engine::Log::Info("CREATE CHAR");
  // An existing figure is kept, so a repeated call does not build a second one.
  if (!player) {
    const engine::Template& make = GameSave::GetSex() != 0 ? Prefab2 : Prefab;
    engine::Object* figure = make && ScaleObject ? make(*scene(), ScaleObject.get()) : nullptr;
    player = figure ? figure->GetComponent<PlayerUI>() : nullptr;
    if (!player) engine::Log::Error("the character template built no figure");
  }
  if (player) {
    ItemHolder = player->itemHolder.get();
    Target = player->target.get();
    player->ShowUI();
    player->SetName(GameSave::GetPlayerName());
  }
  // Time 0 gives the body its saved size at once, without visible growth.
  CalculatorScale(0);
  // Must precede the countdown, whose lifts do nothing in WAIT.
  mode = Mode::NORMAL;
  // Reaches ChangeItem, which puts the dumbbell in the new figure's hand, so the figure must exist
  // by now. For a returning player this is also what fills ItemCarry.
  Messenger::Broadcast(GameConstant::ITEM_CHANGE);
  StartCoroutine(StartAFK());
}
