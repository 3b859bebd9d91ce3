/*
 * Plays the popup clip through the shared manager, either on enable or on a button click. The
 * manager and its clip table are looked up at each play.
 */
#include "components/audio/MusicUI.h"

#include "components/audio/MusicManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

void MusicUI::PlayFX() {
  if (fx != FX::Popup) return;
  MusicManager* manager = MusicManager::Instance();
  if (!manager) return;
  if (!manager->MusicDB) {
    engine::Log::Warning("MusicUI: MusicManager has no MusicDB");
    return;
  }
  manager->PlayOneShot(manager->MusicDB->SFX_popup);
}

void MusicUI::Awake() {
  // Read once here: switching to OnClick after Awake adds no listener, whereas OnEnable checks the
  // type every time.
  if (playType != PlayType::OnClick) return;
  engine::Button* button = object()->GetComponent<engine::Button>();
  if (!button) return;
  // The button may outlive this component (DestroyComponent), so the handler checks.
  button->AddListener([self = engine::Ref<MusicUI>(this)] {
    if (self) self->PlayFX();
  });
}

void MusicUI::OnEnable() {
  if (playType == PlayType::OnEnable) PlayFX();
}
