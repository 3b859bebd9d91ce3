// Boosts: the offer popups, the rewarded requests and their rewards, the four 30-second boost
// routines, super sell and super lift.
#include "home/PanelHome.h"

#include <cmath>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/Factors.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "core/PlayerUI.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "services/ads/AdsHelper.h"

namespace {

constexpr float kBoostSeconds = 30.0f;
constexpr float kRevealSeconds = 2.0f;
constexpr uint64_t kSuperSellFactor = 5;

engine::Object* ParentOf(engine::Component* c) { return c ? c->object()->parent() : nullptr; }

void Play(engine::AudioClipPtr MusicDB::*slot) {
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->*slot);
}

void CountReward() { GameSave::SessionRewardCount(GameSave::SessionRewardCount() + 1); }

// The screen whose hooks the figure's super-boots button calls.
engine::Ref<PanelHome>& HookOwner() {
  static engine::Ref<PanelHome> owner;
  return owner;
}

}  // namespace

// ---- Offers ---------------------------------------------------------------------------------

engine::Routine PanelHome::showDelay(engine::Ref<engine::Button> btn) {
  SetShown(btn, false, "no-thanks button");
  float t = 0;
  while (t < kRevealSeconds) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
  }
  SetShown(btn, true, "no-thanks button");
}

namespace {

// Shows the popup holding `offer` and reveals its no-thanks button after a while. A reveal
// still pending from an earlier opening keeps its own time.
void OpenOffer(PanelHome& home, engine::Button* offer, const engine::Ref<engine::Button>& decline,
               const char* what) {
  engine::Object* popup = ParentOf(offer);
  if (!popup) {
    engine::Log::Warning(std::string("PanelHome: no ") + what + " offer popup");
    return;
  }
  popup->SetActive(true);
  home.StartCoroutine(home.showDelay(decline));
}

}  // namespace

void PanelHome::ShowPopupAutoclick() { OpenOffer(*this, AutoClickPop.get(), noThankAutoClick, "auto-click"); }
void PanelHome::ShowPopupDoubleGain() { OpenOffer(*this, DoubleGainPop.get(), noThankDoubleGain, "double-gain"); }
void PanelHome::ShowPopupDoubleHand() { OpenOffer(*this, DoubleHandPop.get(), noThankDoubleHand, "double-hand"); }

void PanelHome::WireBoostButtons() {
  engine::Ref<PanelHome> self(this);
  // Declining plays the lose sound and closes the popup that holds the button.
  auto decline = [](const engine::Ref<engine::Button>& b) {
    engine::Ref<engine::Button> button = b;
    return [button] {
      Play(&MusicDB::SFX_Lose);
      if (engine::Object* popup = ParentOf(button.get())) popup->SetActive(false);
    };
  };
  Wire(Btn5Sell, "Btn5Sell", Call(&PanelHome::OnClickSuperSell));
  Wire(AutoclickBoots, "AutoclickBoots", Call(&PanelHome::BootsAutoClick));
  Wire(AutoClickPop, "AutoClickPop", Call(&PanelHome::BootsAutoClick));
  Wire(noThankAutoClick, "noThankAutoClick", decline(noThankAutoClick));
  Wire(DoubleGainBtn, "DoubleGainBtn", Call(&PanelHome::BootsDoubleGain));
  Wire(DoubleGainPop, "DoubleGainPop", Call(&PanelHome::BootsDoubleGain));
  Wire(noThankDoubleGain, "noThankDoubleGain", decline(noThankDoubleGain));
  Wire(DoubleHandBtn, "DoubleHandBtn", Call(&PanelHome::BootsDoubleHand));
  Wire(DoubleHandPop, "DoubleHandPop", Call(&PanelHome::BootsDoubleHand));
  Wire(noThankDoubleHand, "noThankDoubleHand", decline(noThankDoubleHand));
  Wire(SuperLiftPop, "SuperLiftPop", Call(&PanelHome::OnGetSuperLift));
  Wire(noThankSuperLift, "noThankSuperLift", Call(&PanelHome::OnNothanksSuperLift));

  // The figure's super-boots button asks the ad facade and runs its boost on this screen.
  PlayerUI::RequestRewardedAd = [](const std::string& placement, PlayerUI::AdCompleted done) {
    AdsHelper::ShowVideoRewardedAd(placement, std::move(done));
  };
  PlayerUI::StartSuperBoots = [self] {
    if (PanelHome* h = self.get())
      h->StartCoroutine(h->SuperBoots());
    else
      engine::Log::Warning("SuperBoots: the home screen is gone; the boost is not started");
  };
  HookOwner() = this;
}

void PanelHome::ReleaseBoostHooks() {
  if (HookOwner().get() != this) return;  // a newer screen has installed its own
  PlayerUI::RequestRewardedAd = nullptr;
  PlayerUI::StartSuperBoots = nullptr;
  HookOwner() = nullptr;
}

// ---- Requests and rewards -------------------------------------------------------------------

namespace {

// A rewarded request whose result goes to `handler` on this screen, if it is still there.
void Request(PanelHome& home, const char* placement, void (PanelHome::*handler)(bool)) {
  engine::Ref<PanelHome> self(&home);
  AdsHelper::ShowVideoRewardedAd(placement, [self, handler](bool rewarded) {
    if (PanelHome* h = self.get()) (h->*handler)(rewarded);
  });
}

}  // namespace

void PanelHome::BootsAutoClick() { Request(*this, "BootsAutoClick", &PanelHome::OnBootsAutoClick); }
void PanelHome::BootsDoubleGain() { Request(*this, "BootsDoubleEarn", &PanelHome::OnBootsDoubleGain); }
void PanelHome::BootsDoubleHand() { Request(*this, "BootsDoubleLift", &PanelHome::OnBootsDoubleHand); }

void PanelHome::OnBootsAutoClick(bool rewarded) {
  if (!rewarded) return;
  CountReward();
  StartCoroutine(AutoclickTimeout());
}

void PanelHome::OnBootsDoubleGain(bool rewarded) {
  if (!rewarded) return;
  CountReward();
  StartCoroutine(DoubleGain());
}

void PanelHome::OnBootsDoubleHand(bool rewarded) {
  if (!rewarded) return;
  CountReward();
  StartCoroutine(DoubleHand());
}

// ---- The timed boosts -----------------------------------------------------------------------

engine::Routine PanelHome::AutoclickTimeout() { return TimedBoost(Boost::AutoClick); }
engine::Routine PanelHome::DoubleGain() { return TimedBoost(Boost::DoubleGain); }
engine::Routine PanelHome::DoubleHand() { return TimedBoost(Boost::DoubleHand); }
engine::Routine PanelHome::SuperBoots() { return TimedBoost(Boost::SuperBoots); }

engine::Routine PanelHome::TimedBoost(Boost boost) {
  // The widgets of this boost: home button and offer popup where it has them.
  struct Widgets {
    engine::Button* home;
    engine::Button* offer;
    engine::Text* countdown;
  };
  const Widgets w = boost == Boost::AutoClick    ? Widgets{AutoclickBoots.get(), AutoClickPop.get(), AutoclickCoolDown.get()}
                    : boost == Boost::DoubleGain ? Widgets{DoubleGainBtn.get(), DoubleGainPop.get(), TimeoutDoubleGain.get()}
                    : boost == Boost::DoubleHand ? Widgets{DoubleHandBtn.get(), DoubleHandPop.get(), TimeoutDoubleHand.get()}
                                                 : Widgets{nullptr, nullptr, SuperClickTime.get()};
  const engine::Ref<engine::Button> homeRef(w.home);
  const engine::Ref<engine::Text> countdownRef(w.countdown);

  if (engine::Object* popup = ParentOf(w.offer)) popup->SetActive(false);
  const engine::Ref<GameplayManager> gm(GameplayManager::Instance());
  if (!gm) {
    engine::Log::Warning("PanelHome: no gameplay controller; the boost is not started");
    co_return;
  }
  auto active = [&gm, boost] {
    switch (boost) {
      case Boost::AutoClick: return gm->autoClickBoots;
      case Boost::DoubleGain: return gm->doubleGain != 1;
      case Boost::DoubleHand: return gm->doubleHand;
      case Boost::SuperBoots: return gm->superboots != 0;
    }
    return false;
  };
  auto set = [&gm, boost](bool on) {
    switch (boost) {
      case Boost::AutoClick: gm->autoClickBoots = on; break;
      case Boost::DoubleGain: gm->doubleGain = on ? 2 : 1; break;
      case Boost::DoubleHand: gm->doubleHand = on; break;
      case Boost::SuperBoots: gm->superboots = on ? 1 : 0; break;
    }
  };
  // A second reward while the boost runs is spent: the running countdown is not extended.
  if (active()) co_return;

  set(true);
  if (homeRef) homeRef->object()->SetActive(false);
  Play(&MusicDB::SFX_win);
  if (boost == Boost::DoubleHand) {
    if (gm->mode == GameplayManager::Mode::NORMAL)
      gm->LeftItem();
    else
      gm->LeftItemPvp();
  }

  float time = kBoostSeconds;
  if (engine::Object* display = ParentOf(countdownRef.get())) display->SetActive(true);
  while (time > 0) {
    if (countdownRef) countdownRef->text = std::to_string(int(std::floor(time)));
    time -= engine::Time::deltaTime();
    // Joining a duel ends every boost before the duel starts.
    if (!gm || gm->JoinPVP) time = 0;
    co_await engine::NextFrame();
  }

  if (homeRef) homeRef->object()->SetActive(true);
  if (engine::Object* display = ParentOf(countdownRef.get())) display->SetActive(false);
  if (!gm) co_return;
  set(false);
  if (boost == Boost::DoubleHand) {
    gm->LeftRemove();
    gm->LeftRemovePvp();
  }
}

// ---- Super sell -----------------------------------------------------------------------------

void PanelHome::ShowOffSuperSell() { SetShown(Btn5Sell, true, "Btn5Sell"); }

void PanelHome::OnClickSuperSell() { Request(*this, "Sell5x", &PanelHome::OnSuperSell); }

void PanelHome::OnSuperSell(bool rewarded) {
  if (!rewarded) return;  // the button stays for another try
  SetShown(Btn5Sell, false, "Btn5Sell");
  const uint64_t pow = GameSave::PlayerPow();
  if (pow == 0) return;  // the button is spent all the same
  GameplayManager* gm = GameplayManager::Instance();
  Play(&MusicDB::SFX_win);
  if (gm) StartCoroutine(gm->SellAnim());
  // Money, score and the power reset land together, as in a plain sale.
  GameSave::Operation sale;
  const uint64_t paid = SaturatingMul(SaturatingMul(pow, WholePart(GameSave::PlayerMoneyMultiple())), kSuperSellFactor);
  const uint64_t moneyBefore = GameSave::PlayerMoney();
  GameSave::AddMoney(paid);
  GameSave::Getscore(5);
  GameSave::PlayerPow(0);
  ShowSale(moneyBefore);
}

// ---- Super lift -----------------------------------------------------------------------------

void PanelHome::OnGetSuperLift() { Request(*this, "GetSuperLift", &PanelHome::OnSuperLift); }

void PanelHome::OnSuperLift(bool rewarded) {
  if (!rewarded) return;  // the popup stays
  GameplayManager* gm = GameplayManager::Instance();
  {
    GameSave::Operation reward;
    CountReward();
    // Never a step down: the player may have bought past the offer meanwhile. And only a
    // dumbbell the list has, since every lift reads the carried one.
    const bool known = gm && gm->listItem && gm->listItem->GetItem(SuperLiftId);
    if (!known) {
      engine::Log::Warning("PanelHome: the super-lift offer names dumbbell " + std::to_string(SuperLiftId) +
                           ", which the list does not have; nothing granted");
    } else if (SuperLiftId > GameSave::GetMaxItemCarry()) {
      GameSave::GetMaxItemCarry(SuperLiftId);
      GameSave::GetItemCarry(SuperLiftId);
    }
  }
  if (engine::Object* popup = ParentOf(SuperLiftPop.get())) popup->SetActive(false);
}

void PanelHome::OnNothanksSuperLift() {
  Play(&MusicDB::SFX_Lose);
  if (engine::Object* popup = ParentOf(SuperLiftPop.get())) popup->SetActive(false);
}
