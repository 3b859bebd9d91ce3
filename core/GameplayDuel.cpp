// The duel stage.
#include "core/GameplayManager.h"

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/GameConstant.h"
#include "core/GameContent.h"
#include "engine/Log.h"
#include "engine/Resources.h"

void GameplayManager::GetPlayerName() {
  lsNameTemplate.clear();
  std::string text;
  if (!engine::Resources::LoadText("PlayerName.txt", &text)) {
    engine::Log::Error("opponent names: resource PlayerName.txt is missing");
    return;
  }
  lsNameTemplate = GameContent::SplitNames(text);
  engine::Log::Info("=== Done GetPlayerName();");
}

void GameplayManager::BackToNormal() {
  if (ScaleObject) ScaleObject->SetActive(true);
  if (ScaleObjectPVP) ScaleObjectPVP->SetActive(false);
  if (ScaleObjectEnemy) ScaleObjectEnemy->SetActive(false);
  StartCoroutine(StartAFK());
  Messenger::Broadcast(GameConstant::START_PLAY);
  if (MusicDB* db = MusicDB::Instance())
    if (MusicManager* mm = MusicManager::Instance()) mm->PlayMusic(db->Music_BG);
  CalculatorScale(0);
}
