#pragma once
// The sky and the far ground behind the world: a full-screen strip drawn at the far plane after
// the world, with a star-field program for the upper air. The ground it continues is described by
// the scene's sky material (see SkyPass.cpp); without that description the air goes all round.
#include <string>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/gl/Atmosphere.h"

namespace gl {

class SkyPass {
 public:
  bool Init(std::string* error);
  void Destroy();
  void Draw(const glm::mat4& viewProj, glm::vec3 cameraPos, const Atmosphere& atmosphere);

 private:
  struct Program {
    GLuint id = 0;
    GLint invViewProj = -1, cameraPos = -1, rows = -1, top = -1, horizon = -1, ground = -1, cam = -1, curve = -1,
          air = -1, stars = -1;
  };
  bool Build(Program* p, const char* fragment, const char* name, std::string* error);
  Program day_, night_;
  GLuint vao_ = 0;
};

}  // namespace gl
