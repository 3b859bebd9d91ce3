#pragma once
// The controller of the game's one screen: read-outs, first launch, tutorial hints, the lift
// gauge, floating gain texts and the rating timer, plus the widgets of the shop, upgrades,
// boosts, duel screens and reward popups that its other operations drive. It owns references to
// its widgets and sets their state; the widgets know nothing of the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Messenger.h"
#include "common/Singleton.h"
#include "core/HomeScreenCalls.h"
#include "core/Item.h"
#include "home/MatchingItem.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/ads/AdOfferScreen.h"

class PanelHome : public Singleton<PanelHome>, public HomeScreenCalls, public AdOfferScreen {
 public:
  // --- Widgets, configured in the scene ---------------------------------------------------

  // Read-outs and selling.
  engine::Ref<engine::Text> Power, Money;
  engine::Ref<engine::Button> BtnSell, Btn5Sell;

  // Floating gain texts: the template (a rect whose child holds a text), the entries made from
  // it so far (the pool only grows) and the container they are made in.
  engine::Template textPrefab;
  std::vector<engine::Ref<engine::Object>> listRect;
  engine::Ref<engine::Object> popupContain;

  // First launch.
  engine::Ref<engine::Object> FirstPanel;
  engine::Ref<engine::Button> Gender1, Gender2;
  engine::Ref<engine::InputField> Playername;
  engine::Ref<engine::Button> StartGameBtn;

  // Rating popup.
  engine::Ref<engine::Object> rateUs;

  // Current dumbbell card.
  engine::Ref<engine::Image> NowItemImg, LiftingFill;
  engine::Ref<engine::Text> NowItemName, NowItemPowPerLift;

  // Next dumbbell card.
  engine::Ref<engine::Object> NextItem;
  engine::Ref<engine::Image> NextItemImg;
  engine::Ref<engine::Text> NextItemName, NextItemPowPerLift, NextItemCost;
  engine::Ref<engine::Button> NextItemBtnBuyEnough, NextItemBtnBuyNotEnough, NextItemAds;
  // Shown in the next card's place once the best dumbbell is the last: the best one, as owned.
  engine::Ref<engine::Object> NextItemMax;
  engine::Ref<engine::Image> NextItemMaxImg;
  engine::Ref<engine::Text> NextItemMaxName;

  // Upgrades.
  engine::Ref<engine::Button> ShowUpgradePanel;
  engine::Ref<engine::Object> UpgradePanel;
  engine::Ref<engine::Button> UpgradeClose;
  engine::Ref<engine::Object> CanUpgrade;
  engine::Ref<engine::Text> CanUpgradeNumber;

  // Bag.
  engine::Ref<engine::Button> ShowBagPanel;
  engine::Ref<engine::Object> BagPanel;

  // Boosts. Each countdown text's parent is its countdown display; each offer button's parent
  // is its offer popup.
  engine::Ref<engine::Text> AutoclickCoolDown, TimeoutDoubleGain, TimeoutDoubleHand;
  engine::Ref<engine::Button> AutoclickBoots, DoubleGainBtn, DoubleHandBtn;
  engine::Ref<engine::Button> AutoClickPop, noThankAutoClick;
  engine::Ref<engine::Text> SuperClickTime;
  engine::Ref<engine::Button> DoubleGainPop, noThankDoubleGain, DoubleHandPop, noThankDoubleHand;
  engine::Ref<engine::Button> SuperLiftPop, noThankSuperLift;
  engine::Ref<engine::Text> SuperliftName, SuperliftPow;
  engine::Ref<engine::Image> SuperliftSprite;

  // Duel screens. PVPTime's parent is the duel timer display.
  engine::Ref<engine::Button> PVPBtn;
  engine::Ref<engine::Object> PVPBtnFake;
  engine::Ref<engine::Text> PVPTime, PowPVP, PowPVPEnemy;
  engine::Ref<engine::Object> waitUI;
  engine::Ref<engine::Button> EarnDoublePvpBtn, NothanksEarnDoublePvpBtn, BackBtn, BackBtn2;
  engine::Ref<engine::Button> FightAgainBtn, FightAgainWithMuscleBtn, FightAgainWithDoubleBtn;
  engine::Ref<engine::Object> PanelWin, PanelLose;
  engine::Ref<engine::Text> EarnPvp;
  engine::Ref<engine::Object> findPanel, EnemyPanel;
  engine::Ref<engine::Text> pvpClick, pvpClickEnemy, itemStr, enemyItemStr;
  engine::Ref<engine::Image> carryItem, enemyItem;
  engine::Ref<engine::Button> BackBtn3, FightBtn;
  engine::Ref<engine::Image> PlayerNam, PlayerNu, EnemyNam, EnemyNu;
  engine::Ref<engine::Object> vsImg;
  // The name-and-flag rows of the two fighter cards.
  engine::Ref<MatchingItem> playerMatching, enemyMatching;

  // Offline earnings and daily gift. OfflineBonus's parent is the offline popup.
  engine::Ref<engine::Text> OfflineBonus;
  engine::Ref<engine::Button> DoubleOffline, noThankOffline;
  engine::Ref<engine::Object> DailyPanel;
  engine::Ref<engine::Button> DailyClaim;
  engine::Ref<engine::Text> DailyText;

  // Settings: the object of the settings popup (it will carry the settings component).
  engine::Ref<engine::Button> ConfigBtn;
  engine::Ref<engine::Object> configPanel;

  // Mode groups: controls of normal play, and controls shown in normal play and in duels.
  engine::Ref<engine::Object> normalUI, CommonUI;

  // Tutorial hints.
  engine::Ref<engine::Object> Tutorial1, Tutorial2, Tutorial3, Tutorial_name, Tutorial_start, Tutorial_Click;

  // --- State ------------------------------------------------------------------------------

  uint64_t Cost = 0;       // price of the next dumbbell; keeps its last value when there is none
  int32_t BuyId = 0;       // ItemId of the next dumbbell
  float LoadTime = 0;      // seconds left on the lift gauge; <= 0 means a new lift may start
  float rate = 0;          // normal-play seconds counted towards the rating prompt (not stored)
  uint64_t offReward = 0;  // power offered for the last offline period
  int32_t SuperLiftId = 0; // ItemId offered by the super-lift popup
  bool pvpMus = false;     // a paid rematch with double gain is pending
  bool pvpDouble = false;  // a paid rematch with double hand is pending
  engine::RoutineHandle nothanksPvpReveal;  // delayed reveal of the duel-win no-thanks button

  // --- Operations -------------------------------------------------------------------------

  // Power read-out, sell hint and sell-button pulse ("POW_CHANGE").
  void ChangeValuePow();
  // Money read-out, buy buttons, upgrade badge and buy hint ("MONEY_CHANGE").
  void ChangeValueMoney();
  // Show the affordable or the unaffordable buy button of the next-dumbbell card.
  void CheckCost();
  // Count the upgrades the money pays for now on the badge (hidden at none).
  void CheckCostUpgrade();
  // Current-dumbbell card ("ITEM_CHANGE", "POW_MULTI_CHANGE").
  void OnChangeItem();
  // Next-dumbbell card: price, id and texts of the dumbbell after the best owned ("ITEM_CHANGE").
  void OnBuyItem();
  // Power per lift times the whole part of the current earn bonus: the gain every card shows.
  static uint64_t ShownGainPerLift(const Item& item);

  // The shop: buy the next dumbbell with money (opening a boost offer at the 3rd, 6th and 9th),
  // or get it by a rewarded ad (true = reward earned); show the upgrade panel.
  void OnClickBuyItem();
  void ClickAdsItem();
  void OnClickAdsItem(bool rewarded);
  void ShowUpgrade();
  // Called with the real time since start-up when a purchase opens a boost offer; the ad pacing
  // sets it to restart its offer clock.
  static std::function<void(float)> StampOfferClock;

  // Enter the first-launch setup.
  void InitFirstTime() override;
  // Pose the preview characters and store the gender.
  void GenCharOnly(bool isMale);
  // Leave the first-launch setup with the name as typed and start playing.
  void StartGame();
  // Back from any duel screen to normal play.
  void EnterNormalMode();

  // Duels: a new opponent and its search screen; Fight, then the first tap starts the
  // countdown; the result panels, the win claims (doubled or single, no ad), the rematches paid
  // by rewarded ads (same opponent; true = reward earned) and the way home after a defeat with
  // the super-lift offer.
  void PreparePVP();
  engine::Routine SearchEnemy(int e) override;
  void StartPVP();
  engine::Routine EnterPVP();
  engine::Routine EnterPVPMode();
  void pvpEearnDouble();
  void NothanksPvpDouble();
  void ClickFightAgainWithMus();
  void ClickFightAgainWithDouble();
  void OnFightAgainWithMus(bool rewarded);
  void OnFightAgainWithDouble(bool rewarded);
  void FightAgain();
  void EnterNormalModeLose();

  // True while the lift gauge is empty: the right hand may lift.
  bool CanLift() const override { return LoadTime <= 0; }
  // Start the lift gauge (does nothing while one is running).
  void ActLift() override;
  engine::Routine FillLift();

  // Show one floating gain label, exactly the text given.
  void ShowText(const std::string& text) override;

  // A sale's show: coins fly from the figure to the money read-out, which counts up from
  // `moneyBefore` to the money stored (already there). Any other change of money stops the count.
  void ShowSale(uint64_t moneyBefore) override;
  engine::Routine CountUpMoney(uint64_t from, int run);
  void StopMoneyCount();  // the read-out back to its own look, any count stopped
  // A tap the running gauge turned away: the gauge flashes and nudges, with a soft tick.
  void TapNotLifted() override;
  engine::Routine NudgeGauge(int run);
  // The coins of a sale (a particle system pulled to its target), made on first use.
  engine::Template saleCoinsPrefab;
  engine::Ref<engine::Object> saleCoins;
  int moneyCountRun_ = 0;  // which money count-up is current; a newer one or a plain refresh stops it
  glm::vec4 moneyColor_{0.0f};  // the money read-out's own colour, kept while it counts in its own
  bool moneyColorKnown_ = false;
  int gaugeNudgeRun_ = 0;
  double lastTickAt_ = -1.0;  // real time of the last turned-away tap's tick
  glm::vec4 gaugeColor_{1.0f};  // the gauge fill's own colour, kept while it flashes
  bool gaugeColorKnown_ = false;
  // A floating gain label's size on the canvas for its text, at its resting scale.
  static glm::vec2 GainLabelSize(const std::string& text, const engine::Object* entry);

  // Boost offer popups (also opened by a purchase and by the ad pacing).
  void ShowPopupAutoclick() override;
  void ShowPopupDoubleGain() override;
  void ShowPopupDoubleHand() override;
  // Boosts: the rewarded requests, their reward handlers (true = reward earned; the duel
  // rematch also grants double gain and double hand through them) and the 30 s routines.
  void BootsAutoClick();
  void BootsDoubleGain();
  void BootsDoubleHand();
  void OnBootsAutoClick(bool rewarded);
  void OnBootsDoubleGain(bool rewarded);
  void OnBootsDoubleHand(bool rewarded);
  engine::Routine AutoclickTimeout();
  engine::Routine DoubleGain();
  engine::Routine DoubleHand();
  engine::Routine SuperBoots();
  // Super sell: the x5 button, its request and reward.
  void ShowOffSuperSell() override;
  void OnClickSuperSell();
  void OnSuperSell(bool rewarded);
  // Super lift: the offered dumbbell by a rewarded ad, or declined.
  void OnGetSuperLift();
  void OnSuperLift(bool rewarded);
  void OnNothanksSuperLift();
  // Hides a button now and shows it after 2 s of game time (no-thanks buttons).
  engine::Routine showDelay(engine::Ref<engine::Button> btn);

  // The tap hint and the sell hint.
  void HideTapHint() override;
  void HideSellHint() override;

  // Shows the rating popup after 270 s of normal play, once per launch.
  engine::Routine CheckRate();

  // Offer the offline earnings and the day's gift to a returning player: at launch, and on the
  // web when a hidden tab is shown again.
  void ShowOffline() override;
  // The offline popup's claims: doubled by a rewarded ad, or single. The gift panel's claim.
  void OnClickDoubleOfftime();
  void OnDoubleOfftime(bool rewarded);
  void OnNothanksReward();
  void OnDailyClaim();

  // Show or hide a widget's object; a missing widget is logged and skipped.
  template <class T>
  static void SetShown(const engine::Ref<T>& widget, bool shown, const char* what) {
    if (engine::Object* o = ObjectOf(widget.get())) {
      o->SetActive(shown);
    } else {
      MissingWidget(what);
    }
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::Object* ObjectOf(engine::Object* o) { return o; }
  static engine::Object* ObjectOf(engine::Component* c) { return c ? c->object() : nullptr; }
  static void MissingWidget(const char* what);
  // Adds a click handler to a configured button; a missing button is logged and skipped.
  static void Wire(const engine::Ref<engine::Button>& button, const char* what, engine::Button::Action action);
  // A handler that runs one operation of this screen, and nothing once the screen is gone.
  engine::Button::Action Call(void (PanelHome::*op)());
  void WireButtons();
  void WireShopButtons();
  // The next-dumbbell card for `next`: price, id, texts and the buy button.
  void ShowNextItem(const Item& next);
  // The boost buttons and the duel button, by the best dumbbell owned; the duel hint.
  void ShowFeatureButtons(int best);
  // The boost buttons, and the figure's super-boots offer (its ad and its boost) while this
  // screen lives.
  void WireBoostButtons();
  void ReleaseBoostHooks();
  enum class Boost { AutoClick, DoubleGain, DoubleHand, SuperBoots };
  engine::Routine TimedBoost(Boost boost);
  // The offline reward now, added to an offer still open; the gift of this return, if any.
  void OfferOfflineReward(float minutes);
  void OfferGift(float minutes, int64_t nowLocalTicks, int64_t lastLocalTicks);
  void UpdateSellPulse(uint64_t power, uint64_t money);
  // Shows the buy hint at tutorial step 1 once the priced next dumbbell is affordable.
  void CheckBuyHint();
  void WireDuelButtons();
  // The two fighters' cards on the search screen.
  void ShowPlayerCard();
  void ShowEnemyCard(int e);
  void ShowEnemyStats();
  int searchRun_ = 0;           // which search screen routine is current; an older one stops
  bool pvpRewardOpen_ = false;  // a won duel's reward waits for its one claim

  int gaugeRun_ = 0;  // which FillLift owns LoadTime; an older one that sees a newer run stops
  // The offline offer: each showing pays once, by whichever claim comes first; an ad reward
  // for an earlier showing pays nothing.
  bool offlineWired_ = false, offlineOpen_ = false;
  int offlineShowing_ = 0;
  int64_t offeredUntil_ = 0;  // local ticks up to which this launch has offered the time away
  uint64_t dailyPending_ = 0;  // money the gift panel's claim pays; 0 once claimed
  // A return during a duel's search, tap-to-start or countdown is offered at once but its
  // popups wait for the duel to let them in (they would take the duel's taps).
  bool DuelHoldsPopups() const;
  engine::Routine ShowReturnPopups(bool offline, bool gift);
  bool returnPopupsHeld_ = false, offlineHeld_ = false, giftHeld_ = false;

  Messenger::ListenerId powListener_ = 0, moneyListener_ = 0, itemListener_ = 0, buyListener_ = 0,
                        multiListener_ = 0;
};
