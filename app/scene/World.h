#pragma once
// The 3D world around the lifter, built from shaded primitives, with a place for each stretch of
// the growth curve so the figure's growth reads as scale: the gym stage in a park with a fence and
// trees (a figure up to about 20 units tall), a village and a town (to about 85), a city of towers
// (to about 210), a sea of clouds under the waist (to about 410), snow peaks under the knees (to
// about 690), and past that the land itself, curving away under an ever darker sky. Deterministic.
//
// The ground is a flat disc out to kFlatRadius; the renderer's sky pass continues it, flat to
// that radius and curving down beyond it with kPlanetRadius, in the same colour and light, so it
// has no edge anywhere. BuildWorld writes that description onto the scene's sky material.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
class MeshRenderer;
class Object;
class Scene;
}  // namespace engine

namespace world {

constexpr float kGroundY = -0.30f;        // the grass; the stage top (the feet) is at 0
constexpr float kFlatRadius = 6000.0f;    // the flat land; everything built stands inside it
constexpr float kPlanetRadius = 150000.0f;

// Groups of the world that the camera may come to stand in (clouds, towers, peaks): a group
// that reaches the camera's near plane fades out instead of being cut open there.
class NearFade : public engine::Component {
 public:
  // A group of renderers and the sphere that bounds them (world space).
  void Add(std::vector<engine::MeshRenderer*> renderers, glm::vec3 centre, float radius);
  // Sets each group's opacity for the main camera as it stands now (also run every frame, after
  // the camera has moved).
  void Apply();

 protected:
  void Start() override;

 private:
  struct Group {
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    std::vector<float> alpha;  // as built
    glm::vec3 centre;
    float radius;
    float shown = 1;
  };
  std::vector<Group> groups_;
  engine::Ref<engine::Camera> camera_;
  // Where the camera stood at the last pass.
  bool faded_ = false;
  glm::vec3 eye_{0.0f}, ahead_{0.0f};
  float near_ = 0;
  // Where it stood at the last pass through every group, and how far it may move from there
  // (eye, heading and near plane together) before a group outside `live_` can change opacity:
  // those stood wholly shown or wholly gone by at least that much. The groups in `live_`, partly
  // faded or nearest to it, follow every move.
  glm::vec3 passEye_{0.0f}, passAhead_{0.0f};
  float passNear_ = 0;
  float passReach_ = 0;  // the farthest group centre from passEye_
  float slack_ = 0;
  std::vector<std::size_t> live_;
  std::vector<float> margins_, nearest_;  // kept for the next pass

  // Sets a group's opacity for the camera at `eye` looking along `ahead`; returns how far the
  // camera may move before that changes (negative while partly faded: with any move).
  static float Fade(Group& g, glm::vec3 eye, glm::vec3 ahead, float nearClip);
};

}  // namespace world

// Builds the root "World" and returns it.
engine::Object* BuildWorld(engine::Scene& scene);
