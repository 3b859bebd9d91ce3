#include "components/audio/PlaySoundOnClick.h"

#include "components/audio/MusicManager.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

void PlaySoundOnClick::Awake() {
  if (!_button) _button = object()->GetComponent<engine::Button>();
  if (!_button) return;
  // `sound` is read at click time; the check covers this component being removed alone.
  _button->AddListener([self = engine::Ref<PlaySoundOnClick>(this)] {
    if (self) MusicManager::PlayOneShotSafe(self->sound);
  });
}
