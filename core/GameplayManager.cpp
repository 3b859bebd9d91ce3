#include "core/GameplayManager.h"

#include <cmath>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/BodyCurve.h"
#include "core/GameConstant.h"
#include "core/GameContent.h"
#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "home/PanelHome.h"

namespace {

uint64_t SaturatingMul(uint64_t a, uint64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

// A float factor applied to power or money counts only its whole part (2.9 multiplies by 2).
uint64_t WholePart(float f) {
  if (!(f >= 1.0f)) return 0;  // also NaN and negatives
  if (f >= 18446744073709551616.0f) return UINT64_MAX;
  return uint64_t(f);
}

void DestroyFirstChild(engine::Object* holder) {
  if (holder && holder->childCount() > 0) holder->scene()->Destroy(holder->GetChild(0));
}

}  // namespace

std::function<void()> GameplayManager::QuitReport;

void GameplayManager::Awake() {
  Singleton<GameplayManager>::Awake();
  if (!Alive()) return;
  itemChangeListener_ = Messenger::AddListener(GameConstant::ITEM_CHANGE, [this] { ChangeItem(); });
  engine::Time::SetTargetFrameRate(60);
  scene()->AddLifecycleListener(this, [](const char* what) {
    if (std::string(what) != "quit") return;
    if (QuitReport) QuitReport();
  });
}

void GameplayManager::OnDestroy() {
  if (itemChangeListener_) Messenger::RemoveListener(GameConstant::ITEM_CHANGE, itemChangeListener_);
  itemChangeListener_ = 0;
}

void GameplayManager::Start() {
  GameSave::SessionInternCount(0);
  GameSave::SessionRewardCount(0);
  if (GameSave::GetItemCarry() != 0) {
    if (panelHome) panelHome->ShowOffline();
    GeneCharacter();
  } else {
    mode = Mode::WAIT;
    if (panelHome) panelHome->InitFirstTime();
  }
  GetPlayerName();
  if (MusicDB* db = MusicDB::Instance())
    if (MusicManager* mm = MusicManager::Instance()) mm->PlayMusic(db->Music_BG);
}

void GameplayManager::CheckOfflineTime() {
  if (panelHome) panelHome->ShowOffline();
}

// ---- Lift timing and gain -------------------------------------------------------------------

const Upgrade* GameplayManager::UpgradeAt(int level) const {
  if (!upgradeData || upgradeData->ListUpgrade.empty()) return nullptr;
  if (const Upgrade* u = upgradeData->GetUpgrade(level)) return u;
  return level < 0 ? &upgradeData->ListUpgrade.front() : &upgradeData->ListUpgrade.back();
}

const Item* GameplayManager::CarriedItem() const {
  const int id = GameSave::GetItemCarry();
  if (!listItem || id == 0) return nullptr;
  if (const Item* item = listItem->GetItem(id)) return item;
  return listItem->listItem.empty() ? nullptr : &listItem->listItem.front();
}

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
  return SaturatingMul(SaturatingMul(ItemCarry->PowPerLift, bonus), uint64_t(doubleGain < 0 ? 0 : doubleGain));
}

// ---- The lift cycle -------------------------------------------------------------------------

void GameplayManager::Tap() {
  if (mode == Mode::WAIT) return;
  Afk = false;
  if (panelHome && panelHome->Tutorial_Click) panelHome->Tutorial_Click->SetActive(false);
  const bool canLift = !panelHome || panelHome->CanLift();
  StartCoroutine(StartAFK());
  if (canLift)
    StartCoroutine(Lift());
  else
    LeftLift();
}

engine::Routine GameplayManager::Lift() {
  const float d = 0.75f * GetTimeLiftSpeed();
  const Mode branch = mode;
  if (branch == Mode::WAIT) co_return;
  PlayerUI* figure = branch == Mode::NORMAL ? player.get() : playerPvp.get();
  if (panelHome) panelHome->ActLift();
  if (figure) figure->RightLift(d);
  co_await engine::WaitSeconds(0.5 * d);
  if (mode == Mode::WAIT) co_return;
  const uint64_t gain = GainPerLift();
  if (panelHome) panelHome->ShowText(GameConstant::ConvertIntToString(gain));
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
  isLeftLift = true;
  const float d = 0.5f * GetTimeLiftSpeed();
  const uint64_t gain = GainPerLift();
  if (panelHome) panelHome->ShowText(GameConstant::ConvertIntToString(gain));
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
  release.flag = nullptr;
  afkCountdown_ = false;
  Afk = true;
  if (!panelHome || panelHome->CanLift()) StartCoroutine(Lift());
  StartCoroutine(AfkLift());
}

engine::Routine GameplayManager::AfkLift() {
  while (true) {
    if (!Afk) co_return;
    float c = GetTimeSlowClick();
    while (c >= 0) {
      c -= engine::Time::deltaTime();
      if (!Afk) {
        StartCoroutine(StartAFK());
        co_return;
      }
      co_await engine::NextFrame();
    }
    if (!panelHome || panelHome->CanLift())
      StartCoroutine(Lift());
    else
      LeftLift();
    co_await engine::NextFrame();
  }
}

// ---- Selling --------------------------------------------------------------------------------

void GameplayManager::SellPow() {
  const uint64_t pow = GameSave::PlayerPow();
  if (pow == 0) return;
  // The money, the score, the tutorial step and the power reset are one commit: a game killed
  // half-way must not keep the power it was already paid for.
  GameSave::Operation sale;
  if (pow >= 15 && GameSave::Tutorial() == 0) {
    GameSave::Tutorial(GameSave::Tutorial() + 1);
    if (panelHome && panelHome->Tutorial1) panelHome->Tutorial1->SetActive(false);
  }
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->SFX_Sell);
  StartCoroutine(SellAnim());
  GameSave::AddMoney(SaturatingMul(GameSave::PlayerPow(), WholePart(GameSave::PlayerMoneyMultiple())));
  GameSave::Getscore(5);
  GameSave::PlayerPow(0);
}

engine::Routine GameplayManager::SellAnim() {
  float t = 0;
  const float k = ScaleObject ? ScaleObject->transform.localScale.x : 1.0f;
  mode = Mode::WAIT;
  while (t < 1) {
    const float s = k + (1 - k) * t;
    t += engine::Time::deltaTime();
    if (ScaleObject) ScaleObject->transform.localScale = glm::vec3(s);
    co_await engine::NextFrame();
  }
  CalculatorScale(0);
  co_await engine::WaitSeconds(1);
  mode = Mode::NORMAL;
}

// ---- Dumbbells in hand ----------------------------------------------------------------------

void GameplayManager::AttachModel(const Item* item, engine::Object* holder, bool scaleByBody) {
  if (!item || item->ItemPrefab.empty() || !holder) return;
  engine::Template make = engine::Templates::Get(item->ItemPrefab);
  if (!make) {
    engine::Log::Warning("no dumbbell model named " + item->ItemPrefab);
    return;
  }
  engine::Object* model = make(*scene(), nullptr);
  if (!model) return;
  if (scaleByBody && ScaleObject) model->transform.localScale *= 0.5f * ScaleObject->transform.localScale.x;
  model->SetParent(holder, true);
  model->transform.localPosition = glm::vec3(0.0f);
  // Models are authored in the hand's frame: a hand caught mid-swing must not twist them.
  model->transform.localRotation = glm::quat(1, 0, 0, 0);
}

void GameplayManager::ChangeItem() {
  engine::Log::Info("CREATE ITEM");
  const int id = GameSave::GetItemCarry();
  ItemCarry = CarriedItem();
  if (ItemCarry && ItemCarry->ItemId != id)
    engine::Log::Warning("carried dumbbell " + std::to_string(id) + " is not in the list; using the first");
  if (!player) {
    engine::Log::Info("NOT FOUND PLAYER");
    return;
  }
  engine::Object* holder = player->itemHolder.get();
  DestroyFirstChild(holder);
  AttachModel(ItemCarry, holder, true);
}

void GameplayManager::LeftItemOn(PlayerUI* figure) {
  if (!doubleHand || !figure) return;
  ItemCarry = CarriedItem();
  engine::Object* holder = figure->itemHolder2.get();
  DestroyFirstChild(holder);
  AttachModel(ItemCarry, holder, false);
}

void GameplayManager::LeftItem() { LeftItemOn(player.get()); }
void GameplayManager::LeftItemPvp() { LeftItemOn(playerPvp.get()); }

void GameplayManager::LeftRemove() {
  if (player) DestroyFirstChild(player->itemHolder2.get());
}

void GameplayManager::LeftRemovePvp() {
  if (playerPvp) DestroyFirstChild(playerPvp->itemHolder2.get());
}

// ---- Character creation ---------------------------------------------------------------------

void GameplayManager::GenCharOnly(bool isMale) {
  auto pose = [](engine::Object* preview, float victory) {
    if (!preview) return;
    if (auto* a = preview->GetComponentInChildren<engine::Animator>(true)) a->SetFloat("Victory", victory);
  };
  pose(createAccPrefabMale.get(), isMale ? 1.0f : 0.0f);
  pose(createAccPrefabFemale.get(), isMale ? 0.0f : 1.0f);
  GameSave::GetSex(isMale ? 0 : 1);
}

void GameplayManager::StartGame() {
  GameSave::GetItemCarry(1);
  ItemCarry = CarriedItem();
  GeneCharacter();
}

void GameplayManager::GeneCharacter() {
  if (createAccPrefabMale) scene()->Destroy(createAccPrefabMale.get());
  if (createAccPrefabFemale) scene()->Destroy(createAccPrefabFemale.get());
  engine::Log::Info("CREATE CHAR");
  if (!player) {
    const engine::Template& make = GameSave::GetSex() != 0 ? Prefab2 : Prefab;
    engine::Object* figure = make && ScaleObject ? make(*scene(), ScaleObject.get()) : nullptr;
    player = figure ? figure->GetComponent<PlayerUI>() : nullptr;
    if (!player) engine::Log::Error("the character template built no figure");
  }
  if (player) {
    ItemHolder = player->itemHolder.get();
    Target = player->target.get();
    player->ShowUI();
    player->SetName(GameSave::GetPlayerName());
  }
  CalculatorScale(0);
  mode = Mode::NORMAL;
  Messenger::Broadcast(GameConstant::ITEM_CHANGE);
  StartCoroutine(StartAFK());
}

// ---- Body growth ----------------------------------------------------------------------------

void GameplayManager::SetHolderScale(PlayerUI* figure, float bodyScale, const Item* bound) {
  if (!figure) return;
  const float h = HolderScale(bodyScale, bound ? bound->scale : 0.0f);
  if (figure->itemHolder) figure->itemHolder->transform.localScale = glm::vec3(h);
  if (figure->itemHolder2) figure->itemHolder2->transform.localScale = glm::vec3(h);
}

void GameplayManager::CalculatorScale(float time) {
  if (!player) return;
  const BodyPoint b = EvaluateBodyCurve(GameSave::PlayerPow());
  scale = b.scale;
  player->SetScale(b.step);
  scene()->skyMaterial->SetFloat("_Exposure", b.exposure);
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

engine::Routine GameplayManager::LerpScale(engine::Ref<engine::Object> node, glm::vec3 from, glm::vec3 to,
                                           float time) {
  float t = 0;
  while (t < time) {
    t += engine::Time::deltaTime();
    if (!node) co_return;
    node->transform.localScale = from + (to - from) * std::min(t / time, 1.0f);
    co_await engine::NextFrame();
  }
  if (node) node->transform.localScale = to;
}

// ---- Duel stage -----------------------------------------------------------------------------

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
