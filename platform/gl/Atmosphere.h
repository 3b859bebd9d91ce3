#pragma once
// Sky and light colours for a sky exposure: 1.2 is a bright midday, 0.4 a deep dusk where the
// stars come out (the figure has grown into the upper air).
#include <glm/glm.hpp>

namespace gl {

struct Atmosphere {
  glm::vec3 top, horizon, ground;     // sky gradient
  glm::vec3 sunDir, sunColor;         // sunDir points towards the sun
  glm::vec3 skyAmbient, groundAmbient;
  float stars = 0;                    // 0..1
};

Atmosphere AtmosphereFor(float exposure);

}  // namespace gl
