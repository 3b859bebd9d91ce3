// Body growth: power to body scale, shape step, sky exposure and height.
#include "core/GameplayManager.h"

#include <algorithm>

#include "core/BodyCurve.h"
#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "engine/Material.h"
#include "engine/Scene.h"
#include "engine/Time.h"

// Both hand holders get the same uniform scale, and a missing holder is skipped. With no dumbbell
// bound, the lower bound passed on is 0.
void GameplayManager::SetHolderScale(PlayerUI* figure, float bodyScale, const Item* bound) {
  if (!figure) return;
  const float h = HolderScale(bodyScale, bound ? bound->scale : 0.0f);
  if (figure->itemHolder) figure->itemHolder->transform.localScale = glm::vec3(h);
  if (figure->itemHolder2) figure->itemHolder2->transform.localScale = glm::vec3(h);
}

// Turns the saved power into the body's look. Without a figure it returns before anything changes,
// so scale, sky and score keep their last values.
void GameplayManager::CalculatorScale(float time) {
  if (!player) return;
  const BodyPoint b = EvaluateBodyCurve(GameSave::PlayerPow());
  scale = b.scale;
  player->SetScale(b.step);
  scene()->skyMaterial->SetFloat("_Exposure", b.exposure);
  // A body scale of 1 gives 5, the same number a sale records as its score; a scale of 3 gives 15.
  ft = scale * 5;
  GameSave::Getscore(ft);
  if (ScaleObject)
    StartCoroutine(LerpScale(ScaleObject, ScaleObject->transform.localScale, glm::vec3(scale), time));
  SetHolderScale(player.get(), scale, CarriedItem());
}

void GameplayManager::CalculatorScalePvp(float time) {
  const BodyPoint b = EvaluateBodyCurve(powPvp);
  scalePvp = b.scale;
  if (playerPvp) playerPvp->SetScale(b.step);
  scene()->skyMaterial->SetFloat("_Exposure", b.exposure);
  if (ScaleObjectPVP)
    StartCoroutine(LerpScale(ScaleObjectPVP, ScaleObjectPVP->transform.localScale, glm::vec3(scalePvp), time));
  SetHolderScale(playerPvp.get(), scalePvp, CarriedItem());
  // The opponent stands at the player's x plus both scales: x 0, scales 2 and 3 put it at 5.
  // Growth on either side moves it, so CalculatorScalePvpEnemy repeats this step.
  if (ScaleObjectEnemy && ScaleObjectPVP)
    ScaleObjectEnemy->transform.localPosition.x = ScaleObjectPVP->transform.localPosition.x + scalePvp + scaleEnemy;
}

void GameplayManager::CalculatorScalePvpEnemy(float time) {
  const BodyPoint b = EvaluateBodyCurve(powPvpEnemy);
  scaleEnemy = b.scale;
  if (playerPVPEnemy) playerPVPEnemy->SetScale(b.step);
  if (ScaleObjectEnemy)
    StartCoroutine(LerpScale(ScaleObjectEnemy, ScaleObjectEnemy->transform.localScale, glm::vec3(scaleEnemy), time));
  SetHolderScale(playerPVPEnemy.get(), scaleEnemy, listItem ? listItem->GetItem(itemId) : nullptr);
  if (ScaleObjectEnemy && ScaleObjectPVP)
    ScaleObjectEnemy->transform.localPosition.x = ScaleObjectPVP->transform.localPosition.x + scalePvp + scaleEnemy;
}

// The start scale is the caller's snapshot, so growth begun halfway through another starts from
// the size then on screen.
engine::Routine GameplayManager::LerpScale(engine::Ref<engine::Object> node, glm::vec3 from, glm::vec3 to,
                                           float time) {
  float t = 0;
  while (t < time) {
    t += engine::Time::deltaTime();
    // Tested again after each frame's wait, because the node can disappear while the routine
    // sleeps.
    if (!node) co_return;
    // The last frame usually overshoots, so the fraction is capped: t 0.6 of time 0.5 counts as 1.
    node->transform.localScale = from + (to - from) * std::min(t / time, 1.0f);
    co_await engine::NextFrame();
  }
  // With time 0 the loop never runs, so nothing divides by zero and this line alone sets the size.
  if (node) node->transform.localScale = to;
}
