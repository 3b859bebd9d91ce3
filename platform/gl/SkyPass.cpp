#include "platform/gl/SkyPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/Material.h"
#include "engine/Scene.h"
#include "platform/gl/Shaders.h"

namespace gl {

namespace {

constexpr int kRows = 1;  // the colours are worked out per pixel

// The ground as the world describes it on the sky material: its colour ("_GroundR", "_GroundG",
// "_GroundB"), its height ("_GroundY"), the radius out to which it is flat ("_GroundFlatRadius")
// and the radius of the curve beyond ("_PlanetRadius").
struct Land {
  bool present = false;
  glm::vec3 albedo{0.0f};
  float y = 0, flatRadius = 0, planetRadius = 1;
};

Land LandOf(const engine::Scene* scene) {
  Land land;
  const engine::Material* m = scene && scene->skyMaterial ? scene->skyMaterial.get() : nullptr;
  if (!m || !m->HasFloat("_PlanetRadius")) return land;
  land.present = true;
  land.albedo = {m->GetFloat("_GroundR"), m->GetFloat("_GroundG"), m->GetFloat("_GroundB")};
  land.y = m->GetFloat("_GroundY");
  land.flatRadius = std::max(m->GetFloat("_GroundFlatRadius"), 0.0f);
  land.planetRadius = std::max(m->GetFloat("_PlanetRadius"), 1.0f);
  return land;
}

// A surface facing straight up, lit as the mesh program lights it (no shine, no rim).
glm::vec3 LitFromAbove(glm::vec3 albedo, const Atmosphere& a) {
  const float ndl = a.sunDir.y;
  const float diffuse = std::max(ndl, 0.0f) * 0.8f + 0.2f * std::max(ndl * 0.5f + 0.5f, 0.0f);
  return albedo * (a.skyAmbient + a.sunColor * diffuse);
}

}  // namespace

bool SkyPass::Build(Program* p, const char* fragment, const char* name, std::string* error) {
  p->id = BuildProgram(kSkyVertexShader, fragment, name, error);
  if (!p->id) return false;
  p->invViewProj = glGetUniformLocation(p->id, "u_invViewProj");
  p->cameraPos = glGetUniformLocation(p->id, "u_cameraPos");
  p->rows = glGetUniformLocation(p->id, "u_rows");
  p->top = glGetUniformLocation(p->id, "u_top");
  p->horizon = glGetUniformLocation(p->id, "u_horizon");
  p->ground = glGetUniformLocation(p->id, "u_ground");
  p->cam = glGetUniformLocation(p->id, "u_cam");
  p->curve = glGetUniformLocation(p->id, "u_curve");
  p->air = glGetUniformLocation(p->id, "u_air");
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
  // The far plane's distance, for the fog the mesh pass gives the world (FogRange).
  const glm::vec4 centre = inv * glm::vec4(0, 0, 1, 1);
  const float far = std::abs(centre.w) > 1e-12f ? glm::length(glm::vec3(centre) / centre.w - cameraPos) : 1e6f;
  const Land land = LandOf(engine::Scene::Current());
  // Without a ground the air goes on below the horizon.
  const glm::vec3 ground = land.present ? LitFromAbove(land.albedo, a) : a.horizon;
  // The land as seen from the camera, worked out once a frame: past the flat radius the ground is
  // the paraboloid y = crown - r^2 k (k = 1 / (2 radius)) through the rim.
  const float k = 0.5f / land.planetRadius;
  const float lift = cameraPos.y - land.y;
  const float overCurve = lift - land.flatRadius * land.flatRadius * k + (cameraPos.x * cameraPos.x + cameraPos.z * cameraPos.z) * k;
  const float dip = std::sqrt(4.0f * k * std::max(overCurve, 0.0f));
  glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
  glUniform1f(p.rows, float(kRows));
  glUniform3fv(p.top, 1, glm::value_ptr(a.top));
  glUniform3fv(p.horizon, 1, glm::value_ptr(a.horizon));
  glUniform3fv(p.ground, 1, glm::value_ptr(ground));
  glUniform4f(p.cam, cameraPos.x, cameraPos.z, lift, overCurve);
  glUniform4f(p.curve, 2.0f * k * cameraPos.x, 2.0f * k * cameraPos.z, dip, land.flatRadius * land.flatRadius);
  const glm::vec2 fog = FogRange(far);
  glUniform4f(p.air, fog.x, fog.y, a.skySpan, a.limbDepth);
  if (p.stars >= 0) glUniform1f(p.stars, a.stars);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kRows + 1));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace gl
