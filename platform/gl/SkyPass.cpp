#include "platform/gl/SkyPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/Shaders.h"

namespace gl {

bool SkyPass::Init(std::string* error) {
  program_ = BuildProgram(kSkyVertexShader, kSkyFragmentShader, "sky", error);
  if (!program_) return false;
  uInvViewProj_ = glGetUniformLocation(program_, "u_invViewProj");
  uTop_ = glGetUniformLocation(program_, "u_top");
  uHorizon_ = glGetUniformLocation(program_, "u_horizon");
  uGround_ = glGetUniformLocation(program_, "u_ground");
  uStars_ = glGetUniformLocation(program_, "u_stars");
  glGenVertexArrays(1, &vao_);
  return true;
}

void SkyPass::Destroy() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  program_ = vao_ = 0;
}

void SkyPass::Draw(const glm::mat4& viewProj, const Atmosphere& a) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  const glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(uInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(uTop_, 1, glm::value_ptr(a.top));
  glUniform3fv(uHorizon_, 1, glm::value_ptr(a.horizon));
  glUniform3fv(uGround_, 1, glm::value_ptr(a.ground));
  glUniform1f(uStars_, a.stars);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace gl
