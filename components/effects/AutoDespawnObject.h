#pragma once
// A floating text that removes itself: TextShow shows a text in a preset colour and schedules the
// despawn; after that many seconds of game time the object goes back to its pool, or, when it
// came from none, is destroyed with an error saying so.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

class AutoDespawnObject : public engine::Component {
 public:
  engine::Ref<engine::Text> TextMesh;  // configured
  std::vector<glm::vec4> ColorPreset;

  void TextShow(const std::string& text, int colorset, float timeDespawn);
  // Cancels a pending despawn and schedules one `time` seconds from now.
  void SetDespawnTime(float time);

 private:
  engine::Routine DespawnAfter(float time);
  void Despawn();
  engine::RoutineHandle mPending;
};
