#include "app/scene/GameScene.h"

#include "app/scene/AdOverlay.h"
#include "app/scene/FigureTemplates.h"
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
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "home/PanelHome.h"
#include "services/ServicesConfig.h"
#include "services/ads/AdsHelper.h"
#include "services/ads/AdsManager.h"
#include "services/backend/AppManager.h"
#include "services/backend/RFirebaseManager.h"

namespace {

// Configured objects are built inactive and switched on once their fields are set, so their
// creation hooks see the configuration (as a scene file would deliver it).
engine::Object* Configured(engine::Scene& scene, const char* name, engine::Object* parent = nullptr) {
  engine::Object* o = scene.CreateObject(name, parent);
  o->SetActive(false);
  return o;
}

void BuildAudio(engine::Scene& scene) {
  static const ClipSynth::Clips clips = ClipSynth::SynthesizeAll();  // same samples every launch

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
  male->transform.localPosition = {-0.9f, 0, 0};
  engine::Object* female = BuildCreationPreview(scene, previews, false);
  female->name = "createAccPrefabFemale";
  female->transform.localPosition = {0.9f, 0, 0};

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

  engine::Object* canvas = BuildCanvas(scene, gm);
  gm->SetPanelHome(BuildHomeScreen(scene, canvas));
  gmObject->SetActive(true);
  // The ads lie above every screen: after the game's canvas, for presses as for drawing.
  BuildAdOverlay(scene);

  // The camera follows the figure: orbit by dragging, distance by body scale.
  auto* movement = camObject->AddComponent<CameraMovement>();
  movement->cam = camera;
  engine::Ref<GameplayManager> gmRef(gm);
  movement->targetProvider = [gmRef]() -> engine::Object* {
    if (!gmRef) return nullptr;
    return gmRef->mode == GameplayManager::Mode::NORMAL || !gmRef->TargetPVP ? gmRef->Target.get()
                                                                             : gmRef->TargetPVP.get();
  };
  auto* framing = camObject->AddComponent<CameraFraming>();
  framing->bodyScaleProvider = [gmRef]() -> float { return gmRef ? gmRef->scale : 1.0f; };
}
