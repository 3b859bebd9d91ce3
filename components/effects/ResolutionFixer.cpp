/*
 * When enabled, sizes the camera from the screen's aspect: 0.5 gives 10.8, while 0.5625 and
 * anything wider give 9.6.
 */
#include "components/effects/ResolutionFixer.h"

#include "engine/Input.h"

float ResolutionFixer::OrthographicSizeFor(float aspect) {
  if (aspect > 0.0f && aspect <= 0.5625f) return 10.8f / (2.0f * aspect);
  return 9.6f;
}

void ResolutionFixer::OnEnable() {
  engine::Camera* c = camera.get();
  if (!c) return;
  c->orthographicSize = OrthographicSizeFor(float(engine::Screen::width()) / float(engine::Screen::height()));
}
