#pragma once
// The rig component on every character figure: switches between four body models and widens
// hips and head as power grows, swings the arms for each lift, and owns the overlay panel that
// floats over the figure.
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "common/Messenger.h"
#include "core/Pref.h"
#include "core/PlayerUIPanel.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"

class PlayerUI : public engine::Component {
 public:
  engine::Ref<engine::Object> pivotRoot;
  engine::Template UIPrefab;
  engine::Ref<PlayerUIPanel> UI;
  engine::Ref<engine::Object> target, targetPvp;
  engine::Ref<Pref> prefab1, prefab2, prefab3, prefab4;
  engine::Ref<Pref> nowPref;
  bool init = false;
  int data = 1;
  engine::Ref<engine::Object> point;
  engine::Ref<engine::Object> itemHolder, itemHolder2;
  glm::quat rightHand{1, 0, 0, 0}, leftHand{1, 0, 0, 0};

  void SetName(const std::string& name);
  void SetScale(int scale);
  void RightLift(float time);
  void leftLift(float time);
  void ShowUI();
  void HideUI();
  void ShowSuperBoots();
  void OnClickSuperBoots();

  engine::Routine LiftRight(float time);
  engine::Routine LiftLeft(float time);
  // Turn routine: eases `bone` toward world rotation `i` over `time`.
  engine::Routine Lift(engine::Ref<engine::Object> bone, float time, glm::quat i);

  // Seams for the rewarded-ad layer and the boosts, which install them. Until then the offer
  // button asks for nothing. The request gets the placement name and reports once: true after
  // an earned reward, false after a closed ad, nothing when no ad could be shown.
  using AdCompleted = std::function<void(bool)>;
  static std::function<void(const std::string& placement, AdCompleted pOnCompleted)> RequestRewardedAd;
  // Starts the super-boots boost after its ad paid out.
  static std::function<void()> StartSuperBoots;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void CreateOverlay();
  engine::Routine LiftArm(bool right, float time);
  void SetLabelsActive(bool active);
  // The container a label is shown, hidden and moved by (its parent).
  static engine::Object* Container(const engine::Component* label);
  Messenger::ListenerId onStart_ = 0, onWait_ = 0, onSuperBoots_ = 0;
  // The heights the labels were last written with: formatting them is a frame's dearest work,
  // so they are written again only when they change.
  float shownFt_ = -1.0f, shownBest_ = -1.0f;
};
