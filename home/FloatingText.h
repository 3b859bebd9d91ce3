#pragma once
// The self-animation of a floating gain label: it pops in, rises and fades, then hides itself
// so the home screen's pool can reuse it. Each showing (activation) plays it again from the
// position the label was given.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class FloatingText : public engine::Component {
 public:
  float duration = 0.9f;   // seconds of scaled time from showing to hiding
  float rise = 150.0f;     // canvas units risen over the whole showing
  float popTime = 0.18f;   // seconds of the pop-in
  float popFrom = 0.6f;    // scale at the start of the pop-in
  float popPeak = 1.2f;    // scale at the middle of the pop-in, settling to 1
  float fadeFrom = 0.45f;  // fraction of the showing after which the label fades out

  bool playing() const { return playing_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Tint {
    engine::Ref<engine::Text> text;
    glm::vec4 color, outline;
  };
  void Begin();
  void Apply(float t);
  void Restore();

  bool playing_ = false;
  float elapsed_ = 0;
  glm::vec2 start_{0.0f};
  std::vector<Tint> tints_;
};
