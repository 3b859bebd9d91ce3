#pragma once
// The game's clip table: one named slot per sound, filled in the scene. Game code plays a slot
// as MusicManager::PlayOneShotSafe(MusicDB::Instance()->SFX_win).
#include <vector>

#include "common/Singleton.h"
#include "engine/AudioClip.h"

class MusicDB : public Singleton<MusicDB> {
 public:
  engine::AudioClipPtr Music_BG;                  // background music (MusicManager::PlayMusic)
  std::vector<engine::AudioClipPtr> Music_Home;   // not played by the game
  engine::AudioClipPtr SFX_button;                // bag shown/hidden, dumbbell equipped, upgrade panel
  engine::AudioClipPtr SFX_popup;                 // MusicUI set to Popup
  engine::AudioClipPtr SFX_startBattle;           // duel opponent found, duel countdown
  engine::AudioClipPtr SFX_win;                   // duel won, rewarded-ad grants
  engine::AudioClipPtr SFX_Lose;                  // duel lost, an offer declined
  engine::AudioClipPtr SFX_Claim;                 // not played by the game
  engine::AudioClipPtr SFX_Sell;                  // power sold, plain offline earnings taken
  engine::AudioClipPtr SFX_Upgrae;                // dumbbell or upgrade bought

  // One element of Music_Home chosen uniformly; null (with a warning) when the list is empty.
  engine::AudioClipPtr Music_Home_Random() const;
};
