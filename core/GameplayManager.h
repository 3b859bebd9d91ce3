#pragma once
// The gameplay controller: play mode, the player's figure, the lift cycle (tap, left hand,
// idle auto-lift), selling, body growth and the duel stage.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/Messenger.h"
#include "common/Singleton.h"
#include "core/GameData.h"
#include "core/HomeScreenCalls.h"
#include "core/Item.h"
#include "core/ListItem.h"
#include "core/ScaleData.h"
#include "core/UpgradeData.h"
#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"

class PlayerUI;

class GameplayManager : public Singleton<GameplayManager> {
 public:
  enum class Mode { NORMAL = 0, PVP = 1, WAIT = 2 };
  enum class State { NORMAL = 0, BATTLE = 1, BAG = 2 };

  // Configured in the scene.
  const ::ListItem* listItem = nullptr;
  const ::UpgradeData* upgradeData = nullptr;
  const ::GameData* gameData = nullptr;
  const ::ScaleData* scaleData = nullptr;
  // The home screen, through the calls the core makes on it; null once it is gone.
  HomeScreenCalls* panelHome() const { return panelHomeAlive_ ? panelHome_ : nullptr; }
  template <class Screen>  // a component that implements HomeScreenCalls (PanelHome)
  void SetPanelHome(Screen* screen) {
    panelHomeAlive_ = screen;
    panelHome_ = screen;
  }
  engine::Ref<engine::Object> ScaleObject, ScaleObjectPVP, ScaleObjectEnemy;
  engine::Template Prefab, Prefab2;
  engine::Ref<engine::Object> createAccPrefabMale, createAccPrefabFemale;

  // Figures and camera targets.
  engine::Ref<PlayerUI> player, playerPvp, playerPVPEnemy;
  engine::Ref<engine::Object> ItemHolder, Target, TargetPVP;
  const Item* ItemCarry = nullptr;

  Mode mode = Mode::NORMAL;
  bool Afk = false;
  float AfkTime = 0;
  bool isLeftLift = false;
  bool autoClickBoots = false;
  int doubleGain = 1;
  bool doubleHand = false;
  int superboots = 0;
  bool JoinPVP = false;
  float ft = 5, scale = 1;
  // A sale's shrink is under way, or its pause after (the body goes from the sold scale to 1).
  bool saleShrinking = false;
  // The body scale as the player sees it: the scale, or during a sale's shrink the body's own.
  float ShownScale() const;

  // Duel state.
  float scalePvp = 1, scaleEnemy = 1;
  uint64_t powPvp = 0, powPvpEnemy = 0;
  int upgradeSpeedLevel = 0, upgradeEarnLevel = 0, itemId = 0;
  std::vector<std::string> lsNameTemplate, lsCountry;
  // The opponent's name and country (its flag) as drawn by RandomEnemy, for the duel cards.
  std::string enemyName, enemyCountry;
  float pvpTimeLeft = 0;  // seconds left of the running duel's countdown (0 outside one)

  // The tables, read-only.
  const ::ListItem& ListItem() const { return *listItem; }
  const ::UpgradeData& UpgradeData() const { return *upgradeData; }
  const ::GameData& GameData() const { return *gameData; }
  const ::ScaleData& ScaleData() const { return *scaleData; }

  // Input and actions.
  void Tap();
  void SellPow();
  engine::Routine SellAnim();
  void StartGame();
  void GenCharOnly(bool isMale);
  void SetMode(Mode m) { mode = m; }
  void CheckOfflineTime();

  // Lift timing and gain.
  float GetTimeLiftSpeed() const;
  float GetTimeSlowClick() const { return 1.5f * GetTimeLiftSpeed(); }
  // Power one lift adds now: PowPerLift x whole earn bonus x doubleGain (saturating).
  uint64_t GainPerLift() const;

  // The lift cycle.
  engine::Routine StartAFK();
  engine::Routine AfkLift();
  engine::Routine Lift();
  void LeftLift();
  engine::Routine LeftLiftCooldown(float d);

  // Dumbbells in hand.
  void ChangeItem();
  void LeftItem();
  void LeftItemPvp();
  void LeftRemove();
  void LeftRemovePvp();

  // Character creation.
  void GeneCharacter();

  // Body growth.
  void CalculatorScale(float time);
  void CalculatorScalePvp(float time);
  void CalculatorScalePvpEnemy(float time);
  engine::Routine LerpScale(engine::Ref<engine::Object> node, glm::vec3 from, glm::vec3 to, float time);

  // Called when the app quits (the analytics quit report plugs in here).
  static std::function<void()> QuitReport;

  // The carried dumbbell as every lift path and card sees it: the stored id's record, or the
  // list's first one when the save names a dumbbell the list does not have; none before the
  // first launch (id 0) or without a list.
  const Item* CarriedItem() const;
  // The upgrade record for a level: levels past either end of the table use its first or last
  // record (super boots step one past the stored level; a hand-edited save may be anywhere).
  const Upgrade* UpgradeAt(int level) const;

  // Duel stage.
  void GetPlayerName();
  // False (and logged) when the tables cannot make an opponent: no upgrade level, or fewer
  // than two dumbbells (the opponent's dumbbell is drawn below the last).
  bool CanDuel() const;
  void RandomEnemy();
  void EnterPVPMove();
  engine::Routine StartAILift(float baseSpeed, float MultiEarn, uint64_t powPerLift);
  void EnemyLift(uint64_t value);
  void BackToNormal();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetHolderScale(PlayerUI* figure, float bodyScale, const Item* bound);
  void AttachModel(const Item* item, engine::Object* holder, bool scaleByBody);
  void LeftItemOn(PlayerUI* figure);  // the double-hand dumbbell into a figure's left hand
  engine::Ref<engine::Component> panelHomeAlive_;
  HomeScreenCalls* panelHome_ = nullptr;
  Messenger::ListenerId itemChangeListener_ = 0;
  bool afkCountdown_ = false;  // an idle countdown is running; a second start only refreshes it
  engine::RoutineHandle aiLift_;  // the opponent's lifting; one at a time
};
