#pragma once
// Fits an orthographic camera to the screen's shape: portrait screens of 9:16 or narrower keep
// the reference width visible, wider ones the reference height.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class ResolutionFixer : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;

  // The orthographic size for a screen of this aspect (width / height).
  static float OrthographicSizeFor(float aspect);

 protected:
  void OnEnable() override;
};
