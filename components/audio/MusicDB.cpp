/*
 * Picks a home track at random; the list size is the exclusive upper bound, keeping the index
 * valid.
 */
#include "components/audio/MusicDB.h"

#include "engine/Log.h"
#include "engine/Random.h"

engine::AudioClipPtr MusicDB::Music_Home_Random() const {
  if (Music_Home.empty()) {
    engine::Log::Warning("MusicDB: Music_Home is empty");
    return nullptr;
  }
  return Music_Home[std::size_t(engine::Random::Range(0, int(Music_Home.size())))];
}
