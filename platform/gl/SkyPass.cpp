#include "platform/gl/SkyPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/Shaders.h"

namespace gl {

namespace {
constexpr int kRows = 48;  // enough for a smooth gradient, interpolated per vertex
}

bool SkyPass::Build(Program* p, const char* fragment, const char* name, std::string* error) {
  p->id = BuildProgram(kSkyVertexShader, fragment, name, error);
  if (!p->id) return false;
  p->invViewProj = glGetUniformLocation(p->id, "u_invViewProj");
  p->cameraPos = glGetUniformLocation(p->id, "u_cameraPos");
  p->rows = glGetUniformLocation(p->id, "u_rows");
  p->top = glGetUniformLocation(p->id, "u_top");
  p->horizon = glGetUniformLocation(p->id, "u_horizon");
  p->ground = glGetUniformLocation(p->id, "u_ground");
  p->stars = glGetUniformLocation(p->id, "u_stars");
  return true;
}

bool SkyPass::Init(std::string* error) {
  if (!Build(&day_, kSkyFragmentShader, "sky", error) || !Build(&night_, kSkyStarsFragmentShader, "night sky", error))
    return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

void SkyPass::Destroy() {
  for (Program* p : {&day_, &night_})
    if (p->id) glDeleteProgram(p->id);
  day_ = night_ = Program{};
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
}

void SkyPass::Draw(const glm::mat4& viewProj, glm::vec3 cameraPos, const Atmosphere& a) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // only where the world left the far plane free
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  const Program& p = a.stars > 0.0f ? night_ : day_;
  glUseProgram(p.id);
  const glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
  glUniform1f(p.rows, float(kRows));
  glUniform3fv(p.top, 1, glm::value_ptr(a.top));
  glUniform3fv(p.horizon, 1, glm::value_ptr(a.horizon));
  glUniform3fv(p.ground, 1, glm::value_ptr(a.ground));
  if (p.stars >= 0) glUniform1f(p.stars, a.stars);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kRows + 1));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace gl
