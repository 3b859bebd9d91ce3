// Selling: all power turned into money, in one save operation.
#include "core/GameplayManager.h"

#include <algorithm>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/Factors.h"
#include "core/GameSave.h"
#include "engine/Time.h"

void GameplayManager::SellPow() {
  const uint64_t pow = GameSave::PlayerPow();
  if (pow == 0) return;
  // The money, the score, the tutorial step and the power reset are one commit: a game killed
  // half-way must not keep the power it was already paid for.
  GameSave::Operation sale;
  if (pow >= 15 && GameSave::Tutorial() == 0) {
    GameSave::Tutorial(GameSave::Tutorial() + 1);
    if (HomeScreenCalls* home = panelHome()) home->HideSellHint();
  }
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->SFX_Sell);
  StartCoroutine(SellAnim());
  const uint64_t moneyBefore = GameSave::PlayerMoney();
  GameSave::AddMoney(SaturatingMul(GameSave::PlayerPow(), WholePart(GameSave::PlayerMoneyMultiple())));
  GameSave::Getscore(5);
  GameSave::PlayerPow(0);
  if (HomeScreenCalls* home = panelHome()) home->ShowSale(moneyBefore);
}

float GameplayManager::ShownScale() const {
  // While a sale shrinks the body the scale is still the sold one, and its last step snaps the
  // body to 1: the body's own is shown, step by step.
  if (saleShrinking && ScaleObject) return std::min(scale, ScaleObject->transform.localScale.x);
  return scale;
}

engine::Routine GameplayManager::SellAnim() {
  float t = 0;
  const float k = ScaleObject ? ScaleObject->transform.localScale.x : 1.0f;
  mode = Mode::WAIT;
  saleShrinking = true;
  while (t < 1) {
    const float s = k + (1 - k) * t;
    t += engine::Time::deltaTime();
    if (ScaleObject) ScaleObject->transform.localScale = glm::vec3(s);
    co_await engine::NextFrame();
  }
  CalculatorScale(0);
  co_await engine::WaitSeconds(1);
  saleShrinking = false;
  mode = Mode::NORMAL;
}
