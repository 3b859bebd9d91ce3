#include "platform/gl/Atmosphere.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gl {
namespace {

glm::vec3 Hex(unsigned rgb) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f};
}

// The sky at each exposure the growth curve sets, lowest first; in between, blended.
struct Key {
  float exposure;
  unsigned top, horizon;
  float span, limb;
};
constexpr Key kKeys[] = {
    {0.40f, 0x02061A, 0x86BCF4, 0.16f, 0.05f},  // the edge of space
    {0.65f, 0x143A9A, 0xA8D2FB, 0.34f, 0.07f},  // over the mountain tops
    {0.80f, 0x2463D2, 0xB8DDFF, 0.50f, 0.09f},  // above the clouds
    {1.00f, 0x3784E8, 0xC2E5FF, 0.70f, 0.10f},  // over the city
    {1.10f, 0x4290EC, 0xC8E8FF, 0.75f, 0.11f},
    {1.20f, 0x4C9AF0, 0xCDEBFF, 0.80f, 0.12f},  // from the ground
};

}  // namespace

Atmosphere AtmosphereFor(float exposure) {
  if (!std::isfinite(exposure)) exposure = 1.2f;
  const float e = std::clamp(exposure, kKeys[0].exposure, std::end(kKeys)[-1].exposure);
  std::size_t i = 0;
  while (i + 2 < std::size(kKeys) && e > kKeys[i + 1].exposure) ++i;
  const Key& lo = kKeys[i];
  const Key& hi = kKeys[i + 1];
  const float t = std::clamp((e - lo.exposure) / (hi.exposure - lo.exposure), 0.0f, 1.0f);
  // Past the ground's brightness the colours hold; a little extra exposure only lifts them.
  const float boost = std::clamp(exposure / 1.2f, 1.0f, 1.3f);
  Atmosphere a;
  a.top = glm::mix(Hex(lo.top), Hex(hi.top), t) * boost;
  a.horizon = glm::mix(Hex(lo.horizon), Hex(hi.horizon), t) * boost;
  a.skySpan = lo.span + (hi.span - lo.span) * t;
  a.limbDepth = lo.limb + (hi.limb - lo.limb) * t;
  a.sunDir = glm::normalize(glm::vec3(0.45f, 0.8f, 0.55f));
  a.sunColor = Hex(0xFFF3E2) * 0.95f;
  a.skyAmbient = Hex(0xA8D0F5) * 0.55f;
  a.groundAmbient = Hex(0x7A8A5E) * 0.5f;
  a.stars = std::clamp((0.6f - exposure) / 0.2f, 0.0f, 1.0f);
  return a;
}

}  // namespace gl
