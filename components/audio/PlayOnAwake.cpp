/*
 * Sends its clip to the shared effect source on every enable.
 */
#include "components/audio/PlayOnAwake.h"

#include "components/audio/MusicManager.h"

void PlayOnAwake::OnEnable() { MusicManager::PlayOneShotSafe(audioClip); }
