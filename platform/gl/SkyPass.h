#pragma once
// The sky gradient behind everything: one full-screen triangle.
#include <string>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/gl/Atmosphere.h"

namespace gl {

class SkyPass {
 public:
  bool Init(std::string* error);
  void Destroy();
  void Draw(const glm::mat4& viewProj, const Atmosphere& atmosphere);

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint uInvViewProj_ = -1, uTop_ = -1, uHorizon_ = -1, uGround_ = -1, uStars_ = -1;
};

}  // namespace gl
