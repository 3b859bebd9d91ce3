#include "core/PlayerUI.h"

#include <algorithm>
#include <cstdio>

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

std::function<void(const std::string&, PlayerUI::AdCompleted)> PlayerUI::RequestRewardedAd;
std::function<void()> PlayerUI::StartSuperBoots;

namespace {

const glm::quat kIdentity(1, 0, 0, 0);

// The scene's gameplay controller, without conjuring one up when the scene has none.
GameplayManager* Manager(const engine::Scene* scene) {
  if (GameplayManager::HasInstance()) return GameplayManager::Instance();
  return scene ? scene->FindObjectOfType<GameplayManager>(true) : nullptr;
}

// Heights read "5.00 ft".
std::string Feet(float ft) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f ft", double(ft));
  return buf;
}

void SetActive(engine::Object* o, bool active) {
  if (o) o->SetActive(active);
}

// Puts a container's pivot on a screen point; z keeps the figure's depth.
void Place(engine::Object* container, glm::vec3 screen) {
  if (!container) return;
  if (auto* rt = container->GetComponent<engine::RectTransform>()) rt->SetScreenPosition({screen.x, screen.y});
  container->transform.localPosition.z = screen.z;
}

}  // namespace

engine::Object* PlayerUI::Container(const engine::Component* label) {
  return label ? label->object()->parent() : nullptr;
}

// ---- Creation and teardown -----------------------------------------------------------------

void PlayerUI::Awake() {
  CreateOverlay();
  onStart_ = Messenger::AddListener(GameConstant::START_PLAY, [this] { ShowUI(); });
  onWait_ = Messenger::AddListener(GameConstant::WAIT_PLAY, [this] { HideUI(); });
  onSuperBoots_ = Messenger::AddListener(GameConstant::SUPERBOOTS, [this] { ShowSuperBoots(); });
}

void PlayerUI::CreateOverlay() {
  if (init) return;
  engine::Canvas* canvas = engine::Canvas::First();
  if (!canvas) {
    engine::Log::Warning("PlayerUI " + object()->name + ": no canvas in the scene, the overlay is not created");
    return;
  }
  if (!UIPrefab) {
    engine::Log::Warning("PlayerUI " + object()->name + ": no overlay template configured");
    return;
  }
  // The canvas may keep a layer for figure overlays so that popups are drawn over the labels.
  engine::Object* parent = canvas->object();
  if (engine::Object* layer = parent->FindChild("OverlayLayer")) parent = layer;
  engine::Object* made = UIPrefab(*scene(), parent);
  PlayerUIPanel* panel = made ? made->GetComponentInChildren<PlayerUIPanel>(true) : nullptr;
  if (!panel) {
    engine::Log::Error("PlayerUI " + object()->name + ": the overlay template built no PlayerUIPanel");
    if (made) scene()->Destroy(made);
    return;
  }
  init = true;
  UI = panel;
  shownFt_ = shownBest_ = -1.0f;
  SetLabelsActive(false);
  if (UI->SuperClick) {
    engine::Ref<PlayerUI> self(this);
    UI->SuperClick->AddListener([self] {
      if (self) self->OnClickSuperBoots();
    });
  }
}

void PlayerUI::OnDisable() { SetLabelsActive(false); }

void PlayerUI::OnDestroy() {
  if (onStart_) Messenger::RemoveListener(GameConstant::START_PLAY, onStart_);
  if (onWait_) Messenger::RemoveListener(GameConstant::WAIT_PLAY, onWait_);
  if (onSuperBoots_) Messenger::RemoveListener(GameConstant::SUPERBOOTS, onSuperBoots_);
  onStart_ = onWait_ = onSuperBoots_ = 0;
  if (UI) scene()->Destroy(UI->object());
}

void PlayerUI::SetName(const std::string& name) {
  CreateOverlay();
  if (UI && UI->Name) UI->Name->text = name;
}

// ---- Labels ---------------------------------------------------------------------------------

void PlayerUI::SetLabelsActive(bool active) {
  if (!UI) return;
  SetActive(Container(UI->Name.get()), active);
  SetActive(Container(UI->ftScore.get()), active);
  SetActive(Container(UI->highScore.get()), active);
}

void PlayerUI::ShowUI() {
  if (!object()->activeInHierarchy()) return;
  SetLabelsActive(true);
}

void PlayerUI::HideUI() { SetLabelsActive(false); }

void PlayerUI::LateUpdate() {
  if (!UI || !pivotRoot) return;
  engine::Camera* cam = engine::Camera::main();
  GameplayManager* gm = Manager(scene());
  if (!cam || !gm) return;
  const glm::vec3 s = cam->WorldToScreenPoint(pivotRoot->transform.position());
  engine::Object* name = Container(UI->Name.get());
  engine::Object* ft = Container(UI->ftScore.get());
  engine::Object* best = Container(UI->highScore.get());

  if (gm->mode != GameplayManager::Mode::NORMAL) {
    // Duel and pauses: only the name floats over each figure.
    Place(name, s);
    SetActive(ft, false);
    SetActive(best, false);
    return;
  }
  const glm::vec3 flat(s.x, s.y, 0.0f);
  SetActive(ft, true);
  Place(name, flat);
  Place(best, flat);
  Place(ft, flat);
  if (UI->ftScore && !(gm->ft == shownFt_)) {
    shownFt_ = gm->ft;
    UI->ftScore->text = Feet(gm->ft);
  }
  Place(Container(UI->SuperClick.get()), flat);
  // The best height shows only while the figure stands at its record.
  if (GameSave::Getscore() >= GameSave::GetHighscore()) {
    const float record = GameSave::GetHighscore();
    if (UI->highScore && !(record == shownBest_)) {
      shownBest_ = record;
      UI->highScore->text = Feet(record);
    }
    SetActive(best, true);
  } else {
    SetActive(best, false);
  }
}

// ---- Super-boots offer ----------------------------------------------------------------------

void PlayerUI::ShowSuperBoots() {
  if (!UI || !UI->SuperClick) return;
  GameplayManager* gm = Manager(scene());
  if (!gm || gm->mode != GameplayManager::Mode::NORMAL) return;
  UI->SuperClick->object()->SetActive(true);
}

void PlayerUI::OnClickSuperBoots() {
  if (!RequestRewardedAd) {
    engine::Log::Info("SuperBoots: no rewarded-ad service installed, nothing requested");
    return;
  }
  engine::Ref<PlayerUI> self(this);
  RequestRewardedAd("SuperBoots", [self](bool rewarded) {
    if (!rewarded) return;  // a closed ad leaves the offer up
    if (self && self->UI && self->UI->SuperClick) self->UI->SuperClick->object()->SetActive(false);
    // The boost runs to its end whether or not this figure is still around.
    if (StartSuperBoots)
      StartSuperBoots();
    else
      engine::Log::Warning("SuperBoots: the ad paid out but no boost is installed");
  });
}

// ---- Body shape -----------------------------------------------------------------------------

void PlayerUI::SetScale(int scale) {
  const int step = scale < 0 ? 999 : scale;
  GameplayManager* gm = Manager(scene());
  if (!gm || !gm->scaleData) {
    engine::Log::Warning("PlayerUI " + object()->name + ": no shape table to set the body from");
    return;
  }
  const Scale& entry = gm->ScaleData().GetScale(step);

  Pref* variants[4] = {prefab1.get(), prefab2.get(), prefab3.get(), prefab4.get()};
  int pick = entry.Data;
  if ((pick < 1 || pick > 4) && !nowPref) {
    // Nothing shown yet and no variant to show: the figure must not stay invisible.
    engine::Log::Warning("PlayerUI " + object()->name + ": shape step " + std::to_string(step) + " names body " +
                         std::to_string(entry.Data) + "; showing body 1");
    pick = 1;
  }
  if (pick >= 1 && pick <= 4) {
    Pref* chosen = variants[pick - 1];
    if (!chosen) {
      engine::Log::Warning("PlayerUI " + object()->name + ": body " + std::to_string(pick) + " is not configured");
    } else if (!(nowPref.get() == chosen && chosen->object()->activeSelf())) {
      data = pick;
      chosen->object()->SetActive(true);
      for (Pref* v : variants)
        if (v && v != chosen) v->object()->SetActive(false);
      nowPref = chosen;
    }
  }
  Pref* now = nowPref.get();
  if (!now) return;

  // The holders move into the shown body's fists; the dumbbells inside travel with them.
  auto anchor = [](engine::Object* holder, engine::Object* pos) {
    if (!holder || !pos) return;
    holder->SetParent(pos, true);
    holder->transform.localScale = glm::vec3(1.0f);
    holder->transform.localPosition = glm::vec3(0.0f);
    // The fist sets the grip: a body switched in mid-swing must not leave the dumbbell twisted
    // by the swing's angle.
    holder->transform.localRotation = kIdentity;
  };
  anchor(itemHolder.get(), now->itemHolderPos.get());
  anchor(itemHolder2.get(), now->itemHolderPos2.get());

  if (now->hips) now->hips->transform.localScale = {entry.Hip, 1.0f, entry.Hip};
  if (now->head) now->head->transform.localScale = {entry.Head, 1.0f, entry.Head};
}

// ---- Arm lift -------------------------------------------------------------------------------

void PlayerUI::RightLift(float time) { StartCoroutine(LiftRight(time)); }
void PlayerUI::leftLift(float time) { StartCoroutine(LiftLeft(time)); }

engine::Routine PlayerUI::LiftRight(float time) { return LiftArm(true, time); }
engine::Routine PlayerUI::LiftLeft(float time) { return LiftArm(false, time); }

engine::Routine PlayerUI::LiftArm(bool right, float time) {
  Pref* pref = nowPref.get();
  engine::Ref<engine::Object> bone = pref ? (right ? pref->Righthand : pref->Lefthand) : nullptr;
  if (!bone || !point) {
    engine::Log::Warning("PlayerUI " + object()->name + ": no arm bone or aim point to lift with");
    co_return;
  }
  // Both arms test the right-hand rest pose: they are captured together, at the first lift.
  if (engine::RotationsEqual(rightHand, kIdentity)) {
    if (pref->Righthand) rightHand = pref->Righthand->transform.rotation();
    if (pref->Lefthand) leftHand = pref->Lefthand->transform.rotation();
  }
  // Forward along the line from the bone to the aim point (LookRotation normalises it).
  const glm::vec3 d = point->transform.position() - bone->transform.position();
  const glm::quat aim = engine::LookRotation(d, glm::vec3(0, 1, 0));
  co_await Lift(bone, 0.45f * time, aim);
  co_await Lift(bone, 0.75f * time, right ? rightHand : leftHand);
}

engine::Routine PlayerUI::Lift(engine::Ref<engine::Object> bone, float time, glm::quat i) {
  float t = 0;
  while (t <= time) {
    t += engine::Time::deltaTime();
    engine::Object* o = bone.get();
    if (!o) co_return;
    // Each frame starts from where the bone is now, so the turn eases out.
    const float k = time > 0 ? std::min(t / time, 1.0f) : 1.0f;
    o->transform.SetRotation(k >= 1.0f ? i : glm::slerp(o->transform.rotation(), i, k));
    co_await engine::NextFrame();
  }
  if (engine::Object* o = bone.get()) o->transform.SetRotation(i);
}
