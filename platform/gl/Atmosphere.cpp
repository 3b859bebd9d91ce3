#include "platform/gl/Atmosphere.h"

#include <algorithm>
#include <cmath>

namespace gl {
namespace {
glm::vec3 Hex(unsigned rgb) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f};
}
}  // namespace

Atmosphere AtmosphereFor(float exposure) {
  if (!std::isfinite(exposure)) exposure = 1.2f;
  const float t = std::clamp((exposure - 0.4f) / 0.8f, 0.0f, 1.0f);
  // Past midday brightness the colours hold; a little extra exposure only lifts them.
  const float boost = std::clamp(exposure / 1.2f, 1.0f, 1.3f);
  Atmosphere a;
  a.top = glm::mix(Hex(0x070B26), Hex(0x3A8DEB), t) * boost;
  a.horizon = glm::mix(Hex(0x5B3F7D), Hex(0xC4E9FF), t) * boost;
  a.ground = glm::mix(Hex(0x1B1630), Hex(0xB7DCC4), t);
  a.sunDir = glm::normalize(glm::vec3(0.45f, 0.8f, 0.55f));
  a.sunColor = glm::mix(Hex(0xFF9E6B) * 0.7f, Hex(0xFFF3E2) * 0.95f, t);
  a.skyAmbient = glm::mix(Hex(0x3A3A78) * 0.55f, Hex(0xA8D0F5) * 0.55f, t);
  a.groundAmbient = glm::mix(Hex(0x2A1F3A) * 0.5f, Hex(0x7A8A5E) * 0.5f, t);
  a.stars = std::clamp((0.75f - exposure) / 0.35f, 0.0f, 1.0f);
  return a;
}

}  // namespace gl
