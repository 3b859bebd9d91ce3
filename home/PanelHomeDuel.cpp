// Duel screens: the search screen presenting both fighters, the tap-to-start overlay, the
// countdown with both duel powers, the win and lose panels, the win claims, the rematches paid
// by rewarded ads and the way home after a defeat.
#include <cmath>
#include <cstdio>
#include <limits>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/Factors.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "home/PanelHome.h"
#include "services/ads/AdsHelper.h"
#include "services/backend/GameTracking.h"

namespace {

constexpr float kEnemyCardDelay = 1.0f, kVsDelay = 0.5f;
constexpr float kPopFrom = 0.6f, kPopSeconds = 0.3f;
constexpr int kSuperLiftStep = 2;  // the super-lift offer: the dumbbell this far above the best

using Mode = GameplayManager::Mode;

void Play(engine::AudioClipPtr MusicDB::*slot) {
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->*slot);
}

// A lift period as a plain number: "1", "0.972".
std::string General(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", double(v));
  return buf;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (t) t->text = text;
}

void SetSprite(const engine::Ref<engine::Image>& img, const Item* item) {
  if (img && item) img->sprite = item->ItemSprite;
}

engine::Object* ParentOf(engine::Component* c) { return c ? c->object()->parent() : nullptr; }

// The configured entry animation of a card or badge: it pops up to its size.
void Pop(engine::Object* o) {
  if (!o || !o->scene()) return;
  o->scene()->tweens().Kill(o);
  o->transform.localScale = glm::vec3(kPopFrom);
  o->scene()->tweens().ScaleTo(o, glm::vec3(1.0f), kPopSeconds).SetEase(engine::Ease::OutBack);
}

int32_t CardPoint(uint64_t gain) {
  return int32_t(std::min<uint64_t>(gain, uint64_t(std::numeric_limits<int32_t>::max())));
}

// The player has no country of their own: the name picks one of the flags, the same every time.
std::string CountryOfName(const std::string& name, const std::vector<std::string>& countries) {
  if (countries.empty()) return "";
  uint32_t h = 2166136261u;  // FNV-1a: the same on every platform
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return countries[h % countries.size()];
}

void CountReward() { GameSave::SessionRewardCount(GameSave::SessionRewardCount() + 1); }

}  // namespace

void PanelHome::WireDuelButtons() {
  engine::Ref<PanelHome> self(this);
  if (PVPBtn) {
    PVPBtn->AddListener([self] {
      GameplayManager* gm = GameplayManager::Instance();
      // Not in the pause after a sale: its end would put the search screen back in normal play.
      if (!self || !gm || gm->mode != Mode::NORMAL) {
        engine::Log::Info("duel: the duel button waits for normal play");
        return;
      }
      self->PreparePVP();
    });
  } else {
    MissingWidget("PVPBtn");
  }
  Wire(FightBtn, "FightBtn", Call(&PanelHome::StartPVP));
  Wire(FightAgainBtn, "FightAgainBtn", Call(&PanelHome::PreparePVP));
  Wire(FightAgainWithMuscleBtn, "FightAgainWithMuscleBtn", Call(&PanelHome::ClickFightAgainWithMus));
  Wire(FightAgainWithDoubleBtn, "FightAgainWithDoubleBtn", Call(&PanelHome::ClickFightAgainWithDouble));
  Wire(EarnDoublePvpBtn, "EarnDoublePvpBtn", Call(&PanelHome::pvpEearnDouble));
  Wire(NothanksEarnDoublePvpBtn, "NothanksEarnDoublePvpBtn", Call(&PanelHome::NothanksPvpDouble));
  Wire(BackBtn2, "BackBtn2", Call(&PanelHome::EnterNormalModeLose));
}

// ---- Search ---------------------------------------------------------------------------------

void PanelHome::PreparePVP() {
  GameplayManager* gm = GameplayManager::Instance();
  if (!gm || !gm->CanDuel()) return;
  // From the win panel's FIGHT AGAIN: the result panel lies over the search screen, and the
  // read-outs the duel's end took away come back with it.
  SetShown(PanelWin, false, "PanelWin");
  SetShown(PanelLose, false, "PanelLose");
  SetShown(CommonUI, true, "CommonUI");
  gm->RandomEnemy();  // starts SearchEnemy
  gm->EnterPVPMove();
  SetShown(Tutorial3, false, "Tutorial3");
}

void PanelHome::ShowPlayerCard() {
  GameplayManager* gm = GameplayManager::Instance();
  const bool female = GameSave::GetSex() != 0;  // as the figure is picked
  SetShown(PlayerNam, !female, "PlayerNam");
  SetShown(PlayerNu, female, "PlayerNu");
  SetShown(pvpClick, true, "pvpClick");
  const Upgrade* speed = gm ? gm->UpgradeAt(GameSave::PlayerLiftSpeedUpgrade()) : nullptr;
  SetText(pvpClick, General(speed ? speed->LiftSpeed : 1.0f));
  const Item* item = gm ? gm->ItemCarry : nullptr;
  SetSprite(carryItem, item);
  const uint64_t gain = item ? ShownGainPerLift(*item) : 0;
  SetText(itemStr, GameConstant::ConvertIntToString(gain));
  if (playerMatching) {
    const std::string name = GameSave::GetPlayerName();
    const PlayerData me(0, name, CountryOfName(name, gm ? gm->lsCountry : std::vector<std::string>{}), CardPoint(gain));
    playerMatching->Init(&me);
  }
}

void PanelHome::ShowEnemyCard(int e) {
  SetShown(pvpClickEnemy, true, "pvpClickEnemy");
  SetShown(EnemyNam, e == 0, "EnemyNam");
  SetShown(EnemyNu, e != 0, "EnemyNu");
  SetShown(EnemyPanel, true, "EnemyPanel");
  Pop(EnemyPanel.get());
  GameplayManager* gm = GameplayManager::Instance();
  if (enemyMatching && gm) {
    const PlayerData rival(1, gm->enemyName, gm->enemyCountry, 0);
    enemyMatching->Init(&rival);
  }
}

void PanelHome::ShowEnemyStats() {
  SetShown(vsImg, true, "vsImg");
  Pop(vsImg.get());
  GameplayManager* gm = GameplayManager::Instance();
  if (!gm) return;
  const Upgrade* speed = gm->UpgradeAt(gm->upgradeSpeedLevel);
  const Upgrade* earn = gm->UpgradeAt(gm->upgradeEarnLevel);
  const Item* item = gm->listItem ? gm->listItem->GetItem(gm->itemId) : nullptr;
  SetText(pvpClickEnemy, General(speed ? speed->LiftSpeed : 1.0f));
  SetSprite(enemyItem, item);
  SetShown(FightBtn, true, "FightBtn");
  // The opponent's gain multiplies first and truncates the product, as its lifts do.
  const uint64_t gain = item ? WholePart((earn ? earn->EarnBonus : 1.0f) * float(item->PowPerLift)) : 0;
  SetText(enemyItemStr, GameConstant::ConvertIntToString(gain));
}

engine::Routine PanelHome::SearchEnemy(int e) {
  const engine::Ref<PanelHome> self(this);
  const int run = ++searchRun_;
  if (GameplayManager* gm = GameplayManager::Instance()) gm->mode = Mode::WAIT;
  SetShown(EnemyPanel, false, "EnemyPanel");
  SetShown(findPanel, true, "findPanel");
  SetShown(pvpClick, false, "pvpClick");
  SetShown(EnemyNam, false, "EnemyNam");
  SetShown(EnemyNu, false, "EnemyNu");
  SetShown(FightBtn, false, "FightBtn");
  SetShown(vsImg, false, "vsImg");
  SetShown(pvpClickEnemy, false, "pvpClickEnemy");
  // Until the opponent's figures come in, its card shows no previous opponent's.
  SetText(pvpClickEnemy, "?");
  SetText(enemyItemStr, "?");
  ShowPlayerCard();

  // A search left by its cancel button, or replaced by a newer one, stops where it is.
  auto current = [&self, run] {
    return self && self->searchRun_ == run && self->findPanel && self->findPanel->activeSelf();
  };
  co_await engine::WaitSeconds(kEnemyCardDelay);
  if (!current()) co_return;
  ShowEnemyCard(e);
  co_await engine::WaitSeconds(kVsDelay);
  if (!current()) co_return;
  ShowEnemyStats();
  co_await engine::NextFrame();
}

// ---- Tap to start and the countdown ---------------------------------------------------------

void PanelHome::StartPVP() { StartCoroutine(EnterPVP()); }

engine::Routine PanelHome::EnterPVP() {
  const engine::Ref<PanelHome> self(this);
  if (GameplayManager* gm = GameplayManager::Instance()) gm->JoinPVP = true;  // running boosts end
  SetShown(normalUI, false, "normalUI");
  SetShown(findPanel, false, "findPanel");
  SetShown(CommonUI, true, "CommonUI");
  SetShown(waitUI, true, "waitUI");
  GameTracking::Log_Play_PVP();
  // The press that brought the overlay up (Fight, or the rematch ad's close) is not the start.
  bool stale = engine::Input::GetPointerDown();
  while (true) {
    co_await engine::NextFrame();
    if (!self) co_return;
    if (engine::Input::GetPointerDown() && !stale) break;
    stale = false;
  }
  SetShown(waitUI, false, "waitUI");
  StartCoroutine(EnterPVPMode());
}

engine::Routine PanelHome::EnterPVPMode() {
  const engine::Ref<PanelHome> self(this);
  Play(&MusicDB::SFX_startBattle);
  const engine::Ref<GameplayManager> gm(GameplayManager::Instance());
  if (!gm || gm->mode != Mode::WAIT) co_return;  // the duel was left meanwhile
  gm->JoinPVP = false;
  Messenger::Broadcast(GameConstant::START_PLAY);
  gm->mode = Mode::PVP;
  // A paid rematch's boost starts with the countdown and lasts the whole of a 30-second duel.
  if (pvpMus) {
    OnBootsDoubleGain(true);
    pvpMus = false;
  }
  if (pvpDouble) {
    OnBootsDoubleHand(true);
    pvpDouble = false;
  }

  float time = float(gm->gameData ? gm->gameData->PVPTime : 0);
  engine::Object* timer = ParentOf(PVPTime.get());
  if (timer) timer->SetActive(true);
  while (time > 0) {
    SetText(PowPVP, GameConstant::ConvertIntToString(gm->powPvp));
    SetText(PowPVPEnemy, GameConstant::ConvertIntToString(gm->powPvpEnemy));
    SetText(PVPTime, std::to_string(int(std::floor(time))));
    gm->pvpTimeLeft = time;
    time -= engine::Time::deltaTime();
    co_await engine::NextFrame();
    if (!self || !gm) co_return;
  }
  gm->pvpTimeLeft = 0;
  if (timer) timer->SetActive(false);
  gm->mode = Mode::WAIT;
  SetShown(normalUI, false, "normalUI");
  SetShown(CommonUI, false, "CommonUI");
  Messenger::Broadcast(GameConstant::WAIT_PLAY);

  if (gm->powPvp < gm->powPvpEnemy) {
    Play(&MusicDB::SFX_Lose);
    SetShown(PanelLose, true, "PanelLose");
    const bool muscle = engine::Random::Range(0, 2) == 1;
    SetShown(FightAgainWithDoubleBtn, !muscle, "FightAgainWithDoubleBtn");
    SetShown(FightAgainWithMuscleBtn, muscle, "FightAgainWithMuscleBtn");
    GameTracking::Log_PlayLose();
  } else {
    // A tie is the player's.
    Play(&MusicDB::SFX_win);
    SetText(EarnPvp, "You Earn " + GameConstant::ConvertIntToString(gm->powPvp));
    SetShown(FightAgainBtn, false, "FightAgainBtn");
    SetShown(BackBtn, false, "BackBtn");
    SetShown(EarnDoublePvpBtn, true, "EarnDoublePvpBtn");
    pvpRewardOpen_ = true;
    nothanksPvpReveal = StartCoroutine(showDelay(NothanksEarnDoublePvpBtn));
    SetShown(PanelWin, true, "PanelWin");
    GameTracking::Log_PlayWin();
  }
}

// ---- The win claims -------------------------------------------------------------------------

namespace {

// One claim per victory, whichever comes first (two presses in one frame pay once).
void Claim(PanelHome& home, bool* open, uint64_t factor) {
  if (!*open) return;
  *open = false;
  GameplayManager* gm = GameplayManager::Instance();
  if (gm) {
    GameSave::Operation claim;
    GameSave::AddPow(SaturatingMul(gm->powPvp, factor));
  }
  PanelHome::SetShown(home.EarnDoublePvpBtn, false, "EarnDoublePvpBtn");
  PanelHome::SetShown(home.NothanksEarnDoublePvpBtn, false, "NothanksEarnDoublePvpBtn");
  home.StopCoroutine(home.nothanksPvpReveal);  // a pending reveal must not bring it back
  PanelHome::SetShown(home.FightAgainBtn, true, "FightAgainBtn");
  PanelHome::SetShown(home.BackBtn, true, "BackBtn");
}

}  // namespace

void PanelHome::pvpEearnDouble() { Claim(*this, &pvpRewardOpen_, 2); }
void PanelHome::NothanksPvpDouble() { Claim(*this, &pvpRewardOpen_, 1); }

// ---- Rematches ------------------------------------------------------------------------------

namespace {

void RequestRematch(PanelHome& home, const char* placement, void (PanelHome::*handler)(bool)) {
  engine::Ref<PanelHome> self(&home);
  AdsHelper::ShowVideoRewardedAd(placement, [self, handler](bool rewarded) {
    if (PanelHome* h = self.get()) (h->*handler)(rewarded);
  });
}

// The reward of a rematch ad pays only while its lose panel is up: the player may have gone
// home meanwhile, and a duel must not start from normal play.
bool RematchStillOffered(const PanelHome& home, const char* placement) {
  if (home.PanelLose && home.PanelLose->activeInHierarchy()) return true;
  engine::Log::Warning(std::string("duel: the ") + placement + " reward came after the lose panel closed; no rematch");
  return false;
}

}  // namespace

void PanelHome::ClickFightAgainWithMus() {
  RequestRematch(*this, "FightAgainWithMus", &PanelHome::OnFightAgainWithMus);
}

void PanelHome::ClickFightAgainWithDouble() {
  RequestRematch(*this, "FightAgainWithDouble", &PanelHome::OnFightAgainWithDouble);
}

void PanelHome::OnFightAgainWithMus(bool rewarded) {
  if (!rewarded || !RematchStillOffered(*this, "FightAgainWithMus")) return;
  CountReward();
  pvpMus = true;
  FightAgain();
}

void PanelHome::OnFightAgainWithDouble(bool rewarded) {
  if (!rewarded || !RematchStillOffered(*this, "FightAgainWithDouble")) return;
  CountReward();
  pvpDouble = true;
  FightAgain();
}

void PanelHome::FightAgain() {
  SetShown(PanelWin, false, "PanelWin");
  SetShown(PanelLose, false, "PanelLose");
  SetShown(CommonUI, true, "CommonUI");
  if (GameplayManager* gm = GameplayManager::Instance()) gm->EnterPVPMove();
  StartCoroutine(EnterPVP());
}

// ---- Home after a defeat --------------------------------------------------------------------

void PanelHome::EnterNormalModeLose() {
  GameplayManager* gm = GameplayManager::Instance();
  if (gm) gm->mode = Mode::NORMAL;
  SetShown(normalUI, true, "normalUI");
  SetShown(CommonUI, true, "CommonUI");
  SetShown(PanelWin, false, "PanelWin");
  SetShown(PanelLose, false, "PanelLose");
  SetShown(findPanel, false, "findPanel");
  SetShown(waitUI, false, "waitUI");

  const int offered = GameSave::GetMaxItemCarry() + kSuperLiftStep;
  const Item* offer = gm && gm->listItem ? gm->listItem->GetItem(offered) : nullptr;
  if (offer) {
    if (engine::Object* popup = ParentOf(SuperLiftPop.get()))
      popup->SetActive(true);
    else
      MissingWidget("super-lift popup");
    SetText(SuperliftName, offer->ItemName);
    SetText(SuperliftPow, "Muscle gain " + GameConstant::ConvertIntToString(ShownGainPerLift(*offer)));
    if (SuperliftSprite) SuperliftSprite->sprite = offer->ItemSprite;
    SuperLiftId = offer->ItemId;
    StartCoroutine(showDelay(noThankSuperLift));
  }
  if (gm) gm->BackToNormal();
}
