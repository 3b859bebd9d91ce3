#include "components/effects/Rotate.h"

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/Object.h"
#include "engine/Scene.h"

void Rotate::SetAngle(float degrees) {
  mAngle = degrees;
  const float wrapped = std::fmod(degrees, 360.0f);  // same pose, no precision lost over time
  transform().localRotation = glm::angleAxis(glm::radians(wrapped), glm::vec3(0, 0, 1));
}

void Rotate::Awake() {
  SetAngle(from);
  engine::Ref<Rotate> self(this);
  const float a = from, b = to;
  const bool incremental = loopType == Loop::Incremental;
  // The engine's restart loop starts each turn again from 0; an incremental turn adds the turns
  // done so far, counted where the progress falls back.
  auto turns = std::make_shared<int>(0);
  auto last = std::make_shared<float>(0.0f);
  _tween = &scene()->tweens()
                .To(object(), duration,
                    [self, a, b, incremental, turns, last](float p) {
                      Rotate* r = self.get();
                      if (!r) return;
                      if (incremental && p < *last - 0.5f) ++*turns;
                      *last = p;
                      r->SetAngle(a + (b - a) * (float(*turns) + p));
                    })
                .SetLoops(-1, loopType == Loop::Yoyo ? engine::LoopType::Yoyo : engine::LoopType::Restart)
                .SetEase(ease);
}

void Rotate::OnDestroy() {
  _tween = nullptr;
  scene()->tweens().Kill(object());
}
