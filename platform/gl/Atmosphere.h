#pragma once
// Sky and light colours for a sky exposure. The exposure falls as the figure grows into the upper
// air, so it reads as altitude: 1.2 is the sky seen from the ground, 1.0 over a city, 0.8 above
// the clouds, 0.65 over the mountain tops, 0.4 the edge of space (a dark sky with stars over a
// thin bright band of air along the horizon). The sunlight stays the day's.
#include <glm/glm.hpp>

namespace gl {

struct Atmosphere {
  glm::vec3 top, horizon;             // sky gradient; the horizon colour is also the fog's
  glm::vec3 sunDir, sunColor;         // sunDir points towards the sun
  glm::vec3 skyAmbient, groundAmbient;
  float stars = 0;                    // 0..1
  float skySpan = 0.8f;               // radians over the horizon in which its colour turns into the top's
  float limbDepth = 0.1f;             // how far under the horizon (tan) the far ground fades into the air
};

Atmosphere AtmosphereFor(float exposure);

// Where the fog begins and where it is whole, for a camera's far clip. The mesh pass fogs the
// world and the sky pass the ground beyond it with the same range, so their seam never shows.
inline glm::vec2 FogRange(float farClip) { return {farClip * 0.45f, farClip * 0.98f}; }

}  // namespace gl
