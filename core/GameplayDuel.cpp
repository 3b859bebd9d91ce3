// The duel stage: the opponent's names, the opponent's generation and lifting, both duel figures
// on stage, and the way back to normal play.
#include "core/GameplayManager.h"

#include <algorithm>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/Factors.h"
#include "core/GameConstant.h"
#include "core/GameContent.h"
#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

// The opponent's name when the name resource offers none.
constexpr const char* kFallbackName = "Rival";
constexpr int kBoutSeconds = 5;
constexpr float kFastShare = 0.4f, kSlowShare = 0.75f;  // of the opponent's lift period
constexpr float kEnemyArmTime = 0.2f;
// An opponent whose lift period reads as zero or less still lifts one frame apart at most,
// so its bout clock runs down.
constexpr float kShortestInterval = 1e-4f;

void PlayOneShot(engine::AudioClipPtr MusicDB::*slot) {
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->*slot);
}

// Draws in {-2, -1, 0}.
int DrawStep() { return engine::Random::Range(-2, 1); }

}  // namespace

void GameplayManager::GetPlayerName() {
  lsNameTemplate.clear();
  std::string text;
  if (engine::Resources::LoadText(GameContent::PLAYER_NAME_FILE, &text)) lsNameTemplate = GameContent::SplitNames(text);
  const bool anyName = std::any_of(lsNameTemplate.begin(), lsNameTemplate.end(), [](auto& n) { return !n.empty(); });
  if (!anyName) {
    // Opponents are named by a draw from this list: it must never be empty.
    engine::Log::Warning(std::string("opponent names: ") + GameContent::PLAYER_NAME_FILE +
                         " is missing or holds no names; every opponent is called " + kFallbackName);
    lsNameTemplate.assign(1, kFallbackName);
  }
  engine::Log::Info("=== Done GetPlayerName();");
}

bool GameplayManager::CanDuel() const {
  if (!listItem || listItem->listItem.size() < 2 || !upgradeData || upgradeData->ListUpgrade.empty() || !gameData) {
    engine::Log::Error("duel: the tables need one upgrade level and two dumbbells at least; no duel");
    return false;
  }
  return true;
}

// ---- The opponent ---------------------------------------------------------------------------

void GameplayManager::RandomEnemy() {
  if (!CanDuel()) return;
  PlayOneShot(&MusicDB::SFX_startBattle);

  // The draws come in this order, so a seed replays the same opponent.
  const int levels = int(upgradeData->ListUpgrade.size());
  upgradeSpeedLevel = std::clamp(GameSave::PlayerLiftSpeedUpgrade() + DrawStep(), 0, levels - 1);
  upgradeEarnLevel = std::clamp(GameSave::PlayerEarnUpgrade() + DrawStep(), 0, levels - 1);
  const int items = int(listItem->listItem.size());
  itemId = std::clamp(GameSave::GetMaxItemCarry() + DrawStep(), 1, items - 1);

  if (playerPVPEnemy) scene()->Destroy(playerPVPEnemy->object());
  playerPVPEnemy = nullptr;
  const int sex = GameSave::GetSex();
  // Four times in five the opponent has the other body; a body of 1 is female, of 0 male.
  const bool otherBody = engine::Random::Range(0, 5) >= 1;
  const bool female = otherBody ? sex != 1 : sex != 0;
  const engine::Template& make = female ? Prefab2 : Prefab;
  engine::Object* enemy = make && ScaleObjectEnemy ? make(*scene(), ScaleObjectEnemy.get()) : nullptr;
  playerPVPEnemy = enemy ? enemy->GetComponent<PlayerUI>() : nullptr;
  if (!playerPVPEnemy) engine::Log::Error("duel: the character template built no opponent figure");

  if (HomeScreenCalls* home = panelHome()) StartCoroutine(home->SearchEnemy(female ? 1 : 0));

  const int nameIndex = engine::Random::Range(0, int(lsNameTemplate.size()));
  enemyName = lsNameTemplate.empty() ? kFallbackName : lsNameTemplate[std::size_t(nameIndex)];
  // The country goes with the name: no draw of its own, so the draws above stay the whole duel.
  enemyCountry = lsCountry.empty() ? "" : lsCountry[std::size_t(nameIndex) % lsCountry.size()];
  if (playerPVPEnemy) playerPVPEnemy->SetName(enemyName);
  CalculatorScalePvpEnemy(0);
  if (playerPVPEnemy) AttachModel(listItem->GetItem(itemId), playerPVPEnemy->itemHolder.get(), false);

  if (!playerPvp) {
    const engine::Template& own = GameSave::GetSex() != 0 ? Prefab2 : Prefab;
    engine::Object* figure = own && ScaleObjectPVP ? own(*scene(), ScaleObjectPVP.get()) : nullptr;
    playerPvp = figure ? figure->GetComponent<PlayerUI>() : nullptr;
    if (playerPvp) {
      playerPvp->SetName(GameSave::GetPlayerName());
      TargetPVP = playerPvp->targetPvp.get();
    } else {
      engine::Log::Error("duel: the character template built no duel figure");
    }
  }
  CalculatorScalePvp(0);
  if (playerPvp) {
    engine::Object* holder = playerPvp->itemHolder.get();
    if (holder && holder->childCount() > 0) scene()->Destroy(holder->GetChild(0));
    AttachModel(ItemCarry, holder, false);
  }
}

// ---- The stage and the opponent's lifting ---------------------------------------------------

void GameplayManager::EnterPVPMove() {
  if (!CanDuel()) return;
  PlayOneShot(&MusicDB::SFX_startBattle);
  mode = Mode::WAIT;
  powPvp = 0;
  powPvpEnemy = 0;
  scaleEnemy = 1;
  scalePvp = 1;
  if (ScaleObject) ScaleObject->SetActive(false);
  if (ScaleObjectPVP) {
    ScaleObjectPVP->SetActive(true);
    ScaleObjectPVP->transform.localScale = glm::vec3(1.0f);
  }
  if (ScaleObjectEnemy) {
    ScaleObjectEnemy->SetActive(true);
    if (ScaleObjectPVP)
      ScaleObjectEnemy->transform.localPosition.x = ScaleObjectPVP->transform.localPosition.x + scalePvp + scaleEnemy;
    ScaleObjectEnemy->transform.localScale = glm::vec3(1.0f);
  }
  const Upgrade* speed = UpgradeAt(upgradeSpeedLevel);
  const Upgrade* earn = UpgradeAt(upgradeEarnLevel);
  const Item* item = listItem->GetItem(itemId);
  // A rematch restarts the lifting: the previous opponent's routine must not feed this duel.
  StopCoroutine(aiLift_);
  aiLift_ = StartCoroutine(StartAILift(speed ? speed->LiftSpeed : 1.0f, earn ? earn->EarnBonus : 1.0f,
                                       item ? item->PowPerLift : 0));
}

engine::Routine GameplayManager::StartAILift(float baseSpeed, float MultiEarn, uint64_t powPerLift) {
  engine::Log::Info("START AI LIFT");
  while (mode == Mode::WAIT) co_await engine::NextFrame();
  // The opponent multiplies first and truncates the product (the player truncates the bonus).
  const uint64_t gain = WholePart(MultiEarn * float(powPerLift));
  const int bouts = (gameData ? gameData->PVPTime : 0) / kBoutSeconds;
  for (int bout = 0; bout < bouts; ++bout) {
    float clock = float(kBoutSeconds);
    const bool fast = engine::Random::Range(0, 11) <= 8;
    do {
      float interval = (fast ? kFastShare : kSlowShare) * baseSpeed;
      if (!(interval > 0)) interval = kShortestInterval;
      while (interval > 0) {
        const float dt = engine::Time::deltaTime();
        interval -= dt;
        clock -= dt;
        co_await engine::NextFrame();
      }
      EnemyLift(gain);
      co_await engine::NextFrame();
    } while (clock > 0);
  }
}

void GameplayManager::EnemyLift(uint64_t value) {
  if (mode != Mode::PVP) return;
  powPvpEnemy = GameSave::SaturatingAdd(powPvpEnemy, value);
  if (playerPVPEnemy) playerPVPEnemy->RightLift(kEnemyArmTime);
  CalculatorScalePvpEnemy(kEnemyArmTime);
}

// ---- Back to normal play --------------------------------------------------------------------

void GameplayManager::BackToNormal() {
  // The opponent has nothing left to lift for.
  StopCoroutine(aiLift_);
  aiLift_ = {};
  pvpTimeLeft = 0;
  if (ScaleObject) ScaleObject->SetActive(true);
  if (ScaleObjectPVP) ScaleObjectPVP->SetActive(false);
  if (ScaleObjectEnemy) ScaleObjectEnemy->SetActive(false);
  StartCoroutine(StartAFK());
  Messenger::Broadcast(GameConstant::START_PLAY);
  if (MusicDB* db = MusicDB::Instance())
    if (MusicManager* mm = MusicManager::Instance()) mm->PlayMusic(db->Music_BG);
  CalculatorScale(0);
}
