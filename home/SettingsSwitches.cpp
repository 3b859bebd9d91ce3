/*
 * Maps two toggles to the MusicManager's volumes in both directions and fills a hidden text from
 * the remote config. Without a MusicManager the toggles stay as they are and changes are dropped.
 */
#include "home/SettingsSwitches.h"

#include "components/audio/MusicManager.h"
#include "core/GameConstant.h"
#include "engine/Object.h"
#include "services/backend/RFirebaseRemote.h"

namespace SettingsSwitches {

void ShowVolumes(engine::Toggle* music, engine::Toggle* sound) {
  MusicManager* mm = MusicManager::Instance();
  if (!mm) return;
  // Without notifying: the handlers would store the value back though the player changed
  // nothing.
  if (music) music->SetIsOnWithoutNotify(mm->MusicVolume() > 0);
  if (sound) sound->SetIsOnWithoutNotify(mm->SoundVolume() > 0);
}

// Off then on does not bring back an earlier level: a volume of 0.4 becomes 0, then 1.
void SetMusic(bool on) {
  if (MusicManager* mm = MusicManager::Instance()) mm->MusicVolume(on ? 1.0f : 0.0f);
}

void SetSound(bool on) {
  if (MusicManager* mm = MusicManager::Instance()) mm->SoundVolume(on ? 1.0f : 0.0f);
}

void ShowRemoteTest(engine::Text* test) {
  if (!test) return;
  // Runs on each call, so a text activated elsewhere is hidden again.
  test->object()->SetActive(false);
  test->text = RFirebaseRemote::Instance().GetStringValue(GameConstant::Ads::INTER_ADS_CONFIG,
                                                          GameConstant::Ads::INTER_ADS_DEFAULT);
}

}  // namespace SettingsSwitches
