#include "app/scene/GameScene.h"

#include <algorithm>
#include <cmath>

#include "app/scene/AdOverlay.h"
#include "app/scene/CountryFlags.h"
#include "app/scene/FigureTemplates.h"
#include "app/scene/HomeLayout.h"
#include "app/scene/HomeScreen.h"
#include "app/scene/World.h"
#include "components/audio/ClipSynth.h"
#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "components/effects/CameraFraming.h"
#include "components/effects/CameraMovement.h"
#include "core/GameContent.h"
#include "core/GameplayManager.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "home/PanelHome.h"
#include "services/ServicesConfig.h"
#include "services/ads/AdsHelper.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsTimerManager.h"
#include "services/backend/AppManager.h"
#include "services/backend/RFirebaseManager.h"
#include "services/notifications/NotiManager.h"

namespace {

// Configured objects are built inactive and switched on once their fields are set, so their
// creation hooks see the configuration (as a scene file would deliver it).
engine::Object* Configured(engine::Scene& scene, const char* name, engine::Object* parent = nullptr) {
  engine::Object* o = scene.CreateObject(name, parent);
  o->SetActive(false);
  return o;
}

void BuildAudio(engine::Scene& scene) {
  const ClipSynth::Clips& clips = ClipSynth::Shared();  // made in the background, once a run

  engine::Object* dbObject = Configured(scene, "MusicDB");
  MusicDB* db = dbObject->AddComponent<MusicDB>();
  db->Music_BG = clips.Music_BG;
  db->Music_Home = clips.Music_Home;
  db->SFX_button = clips.SFX_button;
  db->SFX_popup = clips.SFX_popup;
  db->SFX_startBattle = clips.SFX_startBattle;
  db->SFX_win = clips.SFX_win;
  db->SFX_Lose = clips.SFX_Lose;
  db->SFX_Claim = clips.SFX_Claim;
  db->SFX_Sell = clips.SFX_Sell;
  db->SFX_Upgrae = clips.SFX_Upgrae;
  dbObject->SetActive(true);

  engine::Object* mmObject = Configured(scene, "MusicManager");
  auto* effects = scene.CreateObject("EffectSource", mmObject)->AddComponent<engine::AudioSource>();
  auto* music = scene.CreateObject("MusicSource", mmObject)->AddComponent<engine::AudioSource>();
  music->loop = true;
  MusicManager* mm = mmObject->AddComponent<MusicManager>();
  mm->effectSource = effects;
  mm->musicSource = music;
  mm->mixer = std::make_shared<AudioMixer>();
  mm->MusicDB = db;
  mmObject->SetActive(true);
}

engine::Object* BuildCanvas(engine::Scene& scene, GameplayManager* gm) {
  engine::Object* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // The play area lies under every widget: a press that hits nothing else lifts.
  engine::Object* area = scene.CreateObject("PlayArea", canvas);
  area->AddComponent<engine::RectTransform>()->Stretch();
  auto* img = area->AddComponent<engine::Image>(glm::vec4(0.0f));
  img->raycastTarget = true;
  auto* button = area->AddComponent<engine::Button>();
  engine::Ref<GameplayManager> ref(gm);
  button->AddPressListener([ref] {
    if (ref) ref->Tap();
  });
  // Name and height labels of the figures go here: above the stage, under every screen.
  scene.CreateObject("OverlayLayer", canvas)->AddComponent<engine::RectTransform>()->Stretch();
  return canvas;
}

// The duel stage's two fighters as one group on the ground: its middle, its width and the bigger
// fighter's body scale. Each figure is about kFigureHalfWidth wide each side at body scale 1
// (arms and dumbbells included).
constexpr float kFigureHalfWidth = 0.7f, kDuelMargin = 1.15f;
const glm::vec2 kDuelBand{0.26f, 0.58f};  // feet and head on the screen, 0 = bottom
constexpr float kPreviewSpacing = 0.9f;   // first launch: each preview figure this far from the middle
struct Span {
  glm::vec3 centre;
  float width, tallest;
};
Span DuelSpan(const GameplayManager& gm) {
  const engine::Object* mine = gm.ScaleObjectPVP.get();
  const engine::Object* theirs = gm.ScaleObjectEnemy.get();
  const glm::vec3 a = mine ? mine->transform.position() : glm::vec3(0.0f);
  const glm::vec3 b = theirs && theirs->activeSelf() ? theirs->transform.position() : a;
  const float sa = mine ? mine->transform.localScale.x : 1.0f;
  const float sb = theirs && theirs->activeSelf() ? theirs->transform.localScale.x : sa;
  const float left = std::min(a.x - kFigureHalfWidth * sa, b.x - kFigureHalfWidth * sb);
  const float right = std::max(a.x + kFigureHalfWidth * sa, b.x + kFigureHalfWidth * sb);
  return {{0.5f * (left + right), 0.0f, 0.5f * (a.z + b.z)}, right - left, std::max(sa, sb)};
}

// The hosted services come first: they start before the game (backend bootstrap, the banner).
void BuildServices(engine::Scene& scene) {
  scene.CreateObject(RFirebaseManager::kObjectName)->AddComponent<RFirebaseManager>();
  engine::Object* ads = Configured(scene, AdsManager::kObjectName);
  AdsManager* manager = ads->AddComponent<AdsManager>();
  manager->m_AndroidDefaultBannerAdNetwork = BannerAdNetwork::MAX;
  // The SDK key and the ad units are the front-end's settings (services.json).
  const ServicesConfig& config = ServicesConfig::Current();
  manager->m_MAXSettings.appId.androidId = config.sdkKey;
  manager->m_MAXSettings.bannerId.androidId = config.bannerUnit;
  manager->m_MAXSettings.internId.androidId = config.interstitialUnit;
  manager->m_MAXSettings.rewardId.androidId = config.rewardedUnit;
  ads->SetActive(true);
  scene.CreateObject("AdsHelper")->AddComponent<AdsHelper>();
  scene.CreateObject("AppManager")->AddComponent<AppManager>();
}

// Last at start-up, after the home screen and the ad layer: the pacing clocks, then the
// comeback reminders.
void BuildPacingAndReminders(engine::Scene& scene, PanelHome* home) {
  AdsTimerManager* pacing = scene.CreateObject("AdsTimerManager")->AddComponent<AdsTimerManager>();
  if (home) pacing->SetOfferScreen(home);
  // A rewarded request anywhere, and an offer opened by a purchase, restart the offer minute.
  AdsHelper::StampRewardClock = &AdsTimerManager::StampReward;
  PanelHome::StampOfferClock = &AdsTimerManager::StampReward;
  scene.CreateObject("NotiManager")->AddComponent<NotiManager>();
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameContent& content) {
  RegisterFigureTemplates();
  BuildServices(scene);
  scene.skyMaterial->SetFloat("_Exposure", 1.2f);

  engine::Object* camObject = scene.CreateObject("Main Camera");
  auto* camera = camObject->AddComponent<engine::Camera>();
  camObject->transform.localPosition = {0, 2.2f, 9};
  camObject->transform.localRotation = engine::LookRotation(glm::vec3(0, 1.2f, 0) - camObject->transform.localPosition);

  BuildWorld(scene);
  BuildAudio(scene);

  engine::Object* scaleObject = scene.CreateObject("ScaleObject");
  engine::Object* scaleObjectPvp = scene.CreateObject("ScaleObjectPVP");
  scaleObjectPvp->transform.localPosition = {-1.0f, 0, 0};
  scaleObjectPvp->SetActive(false);
  engine::Object* scaleObjectEnemy = scene.CreateObject("ScaleObjectEnemy");
  scaleObjectEnemy->transform.localPosition = {1.0f, 0, 0};
  scaleObjectEnemy->SetActive(false);

  engine::Object* previews = scene.CreateObject("CreateCharacter");
  engine::Object* male = BuildCreationPreview(scene, previews, true);
  male->name = "createAccPrefabMale";
  male->transform.localPosition = {-kPreviewSpacing, 0, 0};
  engine::Object* female = BuildCreationPreview(scene, previews, false);
  female->name = "createAccPrefabFemale";
  female->transform.localPosition = {kPreviewSpacing, 0, 0};

  engine::Object* gmObject = Configured(scene, "GameplayManager");
  GameplayManager* gm = gmObject->AddComponent<GameplayManager>();
  gm->listItem = &content.listItem;
  gm->upgradeData = &content.upgradeData;
  gm->gameData = &content.gameData;
  gm->scaleData = &content.scaleData;
  gm->ScaleObject = scaleObject;
  gm->ScaleObjectPVP = scaleObjectPvp;
  gm->ScaleObjectEnemy = scaleObjectEnemy;
  gm->Prefab = engine::Templates::Get("Prefab");
  gm->Prefab2 = engine::Templates::Get("Prefab2");
  gm->createAccPrefabMale = male;
  gm->createAccPrefabFemale = female;
  gm->lsCountry = CountryFlagCodes();

  engine::Object* canvas = BuildCanvas(scene, gm);
  gm->SetPanelHome(BuildHomeScreen(scene, canvas));
  gmObject->SetActive(true);
  // The ads lie above every screen: after the game's canvas, for presses as for drawing.
  BuildAdOverlay(scene);

  // The camera follows the figure: orbit by dragging, distance by body scale.
  auto* movement = camObject->AddComponent<CameraMovement>();
  movement->cam = camera;
  engine::Ref<GameplayManager> gmRef(gm);
  // The duel's targets while its stage is up (not by the mode: a sale pauses normal play too).
  auto dueling = [gmRef] {
    return gmRef && gmRef->TargetPVP && gmRef->ScaleObjectPVP && gmRef->ScaleObjectPVP->activeSelf();
  };
  movement->targetProvider = [gmRef, dueling]() -> engine::Object* {
    if (!gmRef) return nullptr;
    return dueling() ? gmRef->TargetPVP.get() : gmRef->Target.get();
  };
  // A drag turns the camera only from the play area (or bare screen): one over a popup, its
  // scroll list or a button is theirs.
  engine::Scene* scenePtr = &scene;
  engine::Ref<engine::Object> playArea(scene.Find("PlayArea"));
  movement->dragStartsAt = [scenePtr, playArea](glm::vec2 screen) {
    engine::Object* hit = engine::UiInput::HitTest(*scenePtr, screen);
    return !hit || (playArea && engine::UiInput::ControlOf(hit) == playArea.get());
  };
  auto* framing = camObject->AddComponent<CameraFraming>();
  // First launch: the two preview figures are framed as one group, in the room the setup's
  // cards leave them.
  engine::Ref<engine::Object> previewsRef(previews);
  auto firstLaunch = [gmRef, previewsRef] { return gmRef && !gmRef->Target && previewsRef && previewsRef->activeSelf(); };
  auto figureView = [firstLaunch] {
    const HomeLayout::ScreenFrame f = HomeLayout::ComputeScreenFrame({engine::Screen::width(), engine::Screen::height()},
                                                                     HomeLayout::CurrentDeviceFrame());
    return std::make_pair(f, HomeLayout::FigureView(f, firstLaunch()));
  };
  // In a duel both fighters are framed as one group: centred between them, tall enough for the
  // bigger one and wide enough for the two side by side.
  engine::Ref<engine::Object> focus(scene.CreateObject("DuelFocus"));
  engine::Ref<CameraFraming> framingRef(framing);
  engine::Ref<engine::Camera> camRef(camera);
  engine::Ref<engine::Object> aside(scene.CreateObject("FigureFocus"));
  framing->targetProvider = [gmRef, dueling, focus, firstLaunch, previewsRef, aside, framingRef, camRef,
                             figureView]() -> engine::Object* {
    if (!gmRef) return nullptr;
    if (dueling() && focus) {
      focus->transform.localPosition = DuelSpan(*gmRef).centre;
      return focus.get();
    }
    engine::Object* figure = firstLaunch() ? previewsRef.get() : gmRef->Target.get();
    if (!figure || !aside || !framingRef || !camRef) return figure;
    // Where the layout puts the figure off the middle (landscape: left of the side column), the
    // camera looks past it by that much of the screen's width at the figure's distance.
    const auto [frame, view] = figureView();
    const float scale = framingRef->bodyScaleProvider ? framingRef->bodyScaleProvider() : 1.0f;
    const glm::vec2 p = CameraFraming::Placement(framingRef->figureHeight * std::max(scale, 1e-3f), camRef->fieldOfView,
                                                 framingRef->pitchDegrees, view.x, view.y);
    const float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
    const float halfWidth = p.x * std::tan(glm::radians(camRef->fieldOfView) * 0.5f) * aspect;
    glm::vec3 ahead = camRef->transform().forward();
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, -1);
    const glm::vec3 right = glm::cross(ahead, glm::vec3(0, 1, 0));
    aside->transform.localPosition = figure->transform.position() + right * ((0.5f - view.z) * 2.0f * halfWidth);
    return aside.get();
  };
  framing->bodyScaleProvider = [gmRef, dueling, framingRef, camRef, firstLaunch, figureView]() -> float {
    if (!gmRef) return 1.0f;
    if (!framingRef || !camRef) return gmRef->scale;
    const CameraFraming& f = *framingRef;
    const float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
    if (firstLaunch()) {
      // Both previews side by side, arms out, in the width the layout leaves them.
      const auto [frame, view] = figureView();
      const float room = frame.landscape ? (frame.canvas.x - frame.safe.x - frame.safe.z - HomeLayout::kSideColumn) /
                                               frame.canvas.x
                                         : 1.0f;
      const float width = (2.0f * kPreviewSpacing + 2.0f * kFigureHalfWidth) * kDuelMargin;
      return std::max(1.0f, CameraFraming::HeightShowingWidth(width, aspect * room, camRef->fieldOfView, f.pitchDegrees,
                                                              view.x, view.y) / f.figureHeight);
    }
    if (!dueling()) return gmRef->ShownScale();
    const Span span = DuelSpan(*gmRef);
    const float wide = CameraFraming::HeightShowingWidth(span.width * kDuelMargin, aspect, camRef->fieldOfView,
                                                         f.pitchDegrees, kDuelBand.x, kDuelBand.y);
    return std::max(span.tallest, wide / f.figureHeight);
  };
  // A sale's shrink is itself smooth: the camera comes in with the body, frame by frame.
  framing->followsAtOnce = [gmRef, dueling] { return gmRef && gmRef->saleShrinking && !dueling(); };
  // The duel's read-outs sit lower than normal play's and its bottom cards are gone: the
  // fighters stand lower, their names under the duel timer. Elsewhere the layout says.
  framing->viewportBandProvider = [dueling, figureView]() -> glm::vec2 {
    if (dueling()) return kDuelBand;
    return glm::vec2(figureView().second);
  };

  BuildPacingAndReminders(scene, PanelHome::HasInstance() ? PanelHome::Instance() : nullptr);
}
