// The lift cycle: tap, right-hand lift, left hand, idle countdown and auto-lift; lift timing and gain.
#include "core/GameplayManager.h"

#include "core/Factors.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "engine/Log.h"
#include "engine/Time.h"

// ---- Lift timing and gain -------------------------------------------------------------------

const Upgrade* GameplayManager::UpgradeAt(int level) const {
  if (!upgradeData || upgradeData->ListUpgrade.empty()) return nullptr;
  if (const Upgrade* u = upgradeData->GetUpgrade(level)) return u;
  // A negative level takes the first record; any other level the table lacks takes the last.
  return level < 0 ? &upgradeData->ListUpgrade.front() : &upgradeData->ListUpgrade.back();
}

const Item* GameplayManager::CarriedItem() const {
  const int id = GameSave::GetItemCarry();
  if (!listItem || id == 0) return nullptr;
  if (const Item* item = listItem->GetItem(id)) return item;
  return listItem->listItem.empty() ? nullptr : &listItem->listItem.front();
}

// A smaller result means a faster lift. With LiftSpeed 1 and no boosts, tapping gives 0.5 and
// idling 1. Super boots at exactly 1 multiply by 0.2, on top of reading the next upgrade record.
float GameplayManager::GetTimeLiftSpeed() const {
  const Upgrade* u = UpgradeAt(GameSave::PlayerLiftSpeedUpgrade() + superboots);
  const float base = u ? u->LiftSpeed : 1.0f;
  const float a = autoClickBoots ? 0.5f : 1.0f;
  const float b = Afk ? 1.0f : 0.5f;
  const float c = superboots == 1 ? 0.2f : 1.0f;
  return base * a * b * c;
}

uint64_t GameplayManager::GainPerLift() const {
  if (!ItemCarry) return 0;
  const Upgrade* u = UpgradeAt(GameSave::PlayerEarnUpgrade() + superboots);
  const uint64_t bonus = WholePart(u ? u->EarnBonus : 1.0f);
  // A lift power of 10, a bonus of 2 and doubleGain 2 give 40. A negative doubleGain counts as 0,
  // since casting it to unsigned would make it enormous.
  return SaturatingMul(SaturatingMul(ItemCarry->PowPerLift, bonus), uint64_t(doubleGain < 0 ? 0 : doubleGain));
}

// ---- The lift cycle -------------------------------------------------------------------------

void GameplayManager::Tap() {
  if (mode == Mode::WAIT) return;
  // Cleared before the lifts start, so they use the faster tapping time; AfkLift also sees it and
  // ends.
  Afk = false;
  if (HomeScreenCalls* home = panelHome()) home->HideTapHint();
  const bool canLift = !panelHome() || panelHome()->CanLift();
  StartCoroutine(StartAFK());
  if (canLift) {
    StartCoroutine(Lift());
  } else {
    // Read before LeftLift, which raises isLeftLift itself; read afterwards, a successful left
    // lift would be reported as a tap that lifted nothing.
    const bool leftHandFree = doubleHand && !isLeftLift;
    LeftLift();
    if (!leftHandFree)
      if (HomeScreenCalls* home = panelHome()) home->TapNotLifted();
  }
}

engine::Routine GameplayManager::Lift() {
  const float d = 0.75f * GetTimeLiftSpeed();
  // Kept across the wait, so the figure that was animated and the power that grows belong to the
  // same mode.
  const Mode branch = mode;
  if (branch == Mode::WAIT) co_return;
  PlayerUI* figure = branch == Mode::NORMAL ? player.get() : playerPvp.get();
  if (HomeScreenCalls* home = panelHome()) home->ActLift();
  if (figure) figure->RightLift(d);
  co_await engine::WaitSeconds(0.5 * d);
  // A sale may have begun during the wait. Its WAIT mode drops this gain, which would otherwise
  // land on the power just reset.
  if (mode == Mode::WAIT) co_return;
  // Computed after the wait, so a dumbbell or bonus changed halfway through the lift already
  // counts.
  const uint64_t gain = GainPerLift();
  if (HomeScreenCalls* home = panelHome()) home->ShowText(GameConstant::ConvertIntToString(gain));
  if (branch == Mode::NORMAL) {
    GameSave::AddPow(gain);
    CalculatorScale(d);
  } else {
    powPvp = GameSave::SaturatingAdd(powPvp, gain);
    CalculatorScalePvp(d);
  }
}

void GameplayManager::LeftLift() {
  if (mode == Mode::WAIT || !doubleHand || isLeftLift) return;
  engine::Log::Info("DOUBLE LIFT");
  // Blocks another left lift until LeftLiftCooldown has run for d seconds. The gain here is
  // credited at once, while Lift waits half its duration first.
  isLeftLift = true;
  const float d = 0.5f * GetTimeLiftSpeed();
  const uint64_t gain = GainPerLift();
  if (HomeScreenCalls* home = panelHome()) home->ShowText(GameConstant::ConvertIntToString(gain));
  if (mode == Mode::NORMAL) {
    GameSave::AddPow(gain);
    if (player) player->leftLift(d);
    StartCoroutine(LeftLiftCooldown(d));
    CalculatorScale(d);
  } else {
    powPvp = GameSave::SaturatingAdd(powPvp, gain);
    if (playerPvp) playerPvp->leftLift(d);
    StartCoroutine(LeftLiftCooldown(d));
    CalculatorScalePvp(d);
  }
}

engine::Routine GameplayManager::LeftLiftCooldown(float d) {
  float t = 0;
  while (t < d) {
    t += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  isLeftLift = false;
}

engine::Routine GameplayManager::StartAFK() {
  // With LiftSpeed 1 and no boosts, a tap allows 1.5 x 0.5 = 0.75 seconds before idling begins.
  AfkTime = GetTimeSlowClick();
  // A countdown is running: it continues from the refreshed time. The flag, not AfkTime > 0,
  // tells: a tap landing when the running countdown sits at exactly 0 must not start a second.
  if (afkCountdown_) co_return;
  afkCountdown_ = true;
  struct Release {  // a countdown stopped midway must not block the next one
    bool* flag;
    ~Release() {
      if (flag) *flag = false;
    }
  } release{&afkCountdown_};
  while (AfkTime >= 0) {
    AfkTime -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // Disarmed before the flag is lowered by hand: the destructor runs only when the routine ends,
  // and would clear the flag of a countdown started in between.
  release.flag = nullptr;
  afkCountdown_ = false;
  // Set before the first automatic lift, so that lift already uses the slower idle timing.
  Afk = true;
  if (!panelHome() || panelHome()->CanLift()) StartCoroutine(Lift());
  StartCoroutine(AfkLift());
}

// Repeats automatic lifts until a tap clears Afk. It keeps running through a sale, when Lift and
// LeftLift return without effect.
engine::Routine GameplayManager::AfkLift() {
  while (true) {
    if (!Afk) co_return;
    // Read anew each round, so a boost gained or lost changes the next interval, not the current
    // one.
    float c = GetTimeSlowClick();
    while (c >= 0) {
      c -= engine::Time::deltaTime();
      if (!Afk) {
        // Hands over to the idle countdown; if the tap has already started one, this only
        // refreshes its time.
        StartCoroutine(StartAFK());
        co_return;
      }
      co_await engine::NextFrame();
    }
    if (!panelHome() || panelHome()->CanLift())
      StartCoroutine(Lift());
    else
      LeftLift();
    co_await engine::NextFrame();
  }
}
