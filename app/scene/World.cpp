#include "app/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace {

using engine::Primitive;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265358979f;
using world::kGroundY;

vec4 Hex(uint32_t rgb) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, 1.0f};
}

// The world's own random numbers: the game's generator is left untouched, and every launch
// builds the same world.
class Dice {
 public:
  explicit Dice(uint32_t seed) : s_(seed) {}
  float Unit() {
    s_ = s_ * 1664525u + 1013904223u;
    return float(s_ >> 8) / float(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Unit(); }
  int Pick(int n) { return int(Unit() * float(n)) % n; }

 private:
  uint32_t s_;
};

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), vec3(0, 1, 0)); }

// A primitive with its extent given in world units whatever the primitive's unit size
// (cylinders and capsules are 2 tall, planes 10 x 10).
engine::Object* Prim(engine::Scene& scene, engine::Object* parent, const std::string& name, Primitive shape,
                     vec3 centre, vec3 size, vec4 colour, glm::quat rotation = glm::quat(1, 0, 0, 0),
                     float shininess = 0.15f) {
  vec3 unit(1.0f);
  if (shape == Primitive::Cylinder || shape == Primitive::Capsule) unit.y = 2.0f;
  if (shape == Primitive::Plane) unit = {10.0f, 1.0f, 10.0f};
  engine::Object* o = scene.CreateObject(name, parent);
  o->transform.localPosition = centre;
  o->transform.localRotation = rotation;
  o->transform.localScale = size / unit;
  auto* mr = o->AddComponent<engine::MeshRenderer>(shape, colour);
  mr->shininess = shininess;
  return o;
}

engine::Object* Group(engine::Scene& scene, engine::Object* parent, const std::string& name, vec3 at,
                      float yawDegrees = 0, float scale = 1) {
  engine::Object* o = scene.CreateObject(name, parent);
  o->transform.localPosition = at;
  o->transform.localRotation = Yaw(yawDegrees);
  o->transform.localScale = vec3(scale);
  return o;
}

// Lets `group` fade out as the camera's near plane reaches the sphere at `centre` (world space).
void Fades(world::NearFade* fade, engine::Object* group, vec3 centre, float radius) {
  std::vector<engine::MeshRenderer*> renderers;
  group->GetComponentsInChildren(renderers, true);
  fade->Add(std::move(renderers), centre, radius);
}

// The ground under everything: a thin disc (no side to show) out to the flat radius, which the
// sky pass continues in the same colour. The patches on it are thin too, one above the other.
constexpr uint32_t kGrass = 0x86CF5E;

engine::Object* Decal(engine::Scene& scene, engine::Object* parent, const std::string& name, vec3 at, float width,
                      float depth, float lift, uint32_t colour, float yaw = 0) {
  return Prim(scene, parent, name, Primitive::Cylinder, {at.x, kGroundY + lift - 0.01f, at.z}, {width, 0.02f, depth},
              Hex(colour), Yaw(yaw), 0.0f);
}

void Ground(engine::Scene& scene, engine::Object* world) {
  engine::Object* ground = Group(scene, world, "Ground", {0, 0, 0});
  Decal(scene, ground, "Grass", {}, 2 * world::kFlatRadius - 20, 2 * world::kFlatRadius - 20, 0, kGrass);
  Decal(scene, ground, "Meadow", {}, 70, 70, 0.01f, 0x97DB6A);
  Decal(scene, ground, "GymFloor", {}, 14, 14, 0.02f, 0xE9D8B4);
  // A path leading off towards the village.
  Prim(scene, ground, "Path", Primitive::Cube, {0, kGroundY + 0.02f, 40}, {3, 0.05f, 66}, Hex(0xE4CFA0), {}, 0.0f);
  // Lakes, woods and fields far out, so the land seen from high up is not one green.
  Dice dice(3);
  const uint32_t kinds[5] = {0x5AAEE6, 0x3E9A4C, 0xB4D66A, 0x9BCB5A, 0x4FA2DC};
  for (int i = 0; i < 30; ++i) {
    const float a = dice.Range(0, 2 * kPi), r = 500 + (world::kFlatRadius - 1400) * std::sqrt(dice.Unit());
    const float size = dice.Range(260, 900);
    Decal(scene, ground, "Patch", {r * std::sin(a), 0, r * std::cos(a)}, size, size * dice.Range(0.45f, 0.9f),
          0.06f + 0.02f * float(i % 5), kinds[dice.Pick(5)], dice.Range(0, 180));
  }
}

void Stage(engine::Scene& scene, engine::Object* world) {
  engine::Object* stage = Group(scene, world, "Stage", {0, 0, 0});
  Prim(scene, stage, "Podium", Primitive::Cylinder, {0, -0.17f, 0}, {3.0f, 0.3f, 3.0f}, Hex(0xFF8A3D), {}, 0.3f);
  Prim(scene, stage, "PodiumMat", Primitive::Cylinder, {0, -0.01f, 0}, {2.6f, 0.02f, 2.6f}, Hex(0x3A4A7A), {}, 0.1f);
  Prim(scene, stage, "PodiumRim", Primitive::Cylinder, {0, -0.3f, 0}, {3.3f, 0.06f, 3.3f}, Hex(0xFFFFFF), {}, 0.3f);
}

void Dumbbell(engine::Scene& scene, engine::Object* parent, vec3 at, float length, vec4 plate) {
  engine::Object* d = Group(scene, parent, "Dumbbell", at);
  const glm::quat along = glm::angleAxis(kPi / 2, vec3(0, 0, 1));
  Prim(scene, d, "Bar", Primitive::Cylinder, {0, 0, 0}, {0.05f, length, 0.05f}, Hex(0x9AA3AD), along, 0.7f);
  for (float side : {-1.0f, 1.0f})
    Prim(scene, d, "Plate", Primitive::Cylinder, {side * length * 0.36f, 0, 0}, {0.2f, 0.07f, 0.2f}, plate, along, 0.4f);
}

void GymProps(engine::Scene& scene, engine::Object* world) {
  engine::Object* gym = Group(scene, world, "Gym", {0, kGroundY, 0});
  // A bench to the left, pointing at the stage.
  engine::Object* bench = Group(scene, gym, "Bench", {-3.2f, 0, -1.6f}, 30);
  Prim(scene, bench, "Seat", Primitive::Cube, {0, 0.45f, 0}, {0.45f, 0.12f, 1.5f}, Hex(0xE63946), {}, 0.4f);
  for (float z : {-0.6f, 0.6f})
    Prim(scene, bench, "Leg", Primitive::Cube, {0, 0.2f, z}, {0.35f, 0.4f, 0.08f}, Hex(0x3A3F58), {}, 0.5f);
  // A squat rack behind, with a loaded barbell.
  engine::Object* rack = Group(scene, gym, "Rack", {2.6f, 0, -3.0f}, -20);
  for (float x : {-0.8f, 0.8f}) {
    Prim(scene, rack, "Upright", Primitive::Cube, {x, 1.1f, 0}, {0.1f, 2.2f, 0.1f}, Hex(0x3A3F58), {}, 0.5f);
    Prim(scene, rack, "Foot", Primitive::Cube, {x, 0.04f, 0}, {0.14f, 0.08f, 0.9f}, Hex(0x3A3F58), {}, 0.5f);
  }
  Prim(scene, rack, "TopBar", Primitive::Cube, {0, 2.2f, 0}, {1.7f, 0.1f, 0.1f}, Hex(0x3A3F58), {}, 0.5f);
  const glm::quat along = glm::angleAxis(kPi / 2, vec3(0, 0, 1));
  Prim(scene, rack, "Barbell", Primitive::Cylinder, {0, 1.4f, 0.12f}, {0.05f, 2.3f, 0.05f}, Hex(0xC9D1DA), along, 0.8f);
  for (float x : {-1.0f, 1.0f}) {
    Prim(scene, rack, "BigPlate", Primitive::Cylinder, {x, 1.4f, 0.12f}, {0.55f, 0.08f, 0.55f}, Hex(0x2A6FDB), along, 0.4f);
    Prim(scene, rack, "SmallPlate", Primitive::Cylinder, {x * 0.92f, 1.4f, 0.12f}, {0.4f, 0.06f, 0.4f}, Hex(0xF6C431), along, 0.4f);
  }
  // A dumbbell rack to the right.
  engine::Object* shelf = Group(scene, gym, "DumbbellRack", {3.6f, 0, 0.4f}, -75);
  Prim(scene, shelf, "Shelf", Primitive::Cube, {0, 0.35f, 0}, {1.8f, 0.08f, 0.4f}, Hex(0x5B6470), {}, 0.4f);
  for (float x : {-0.8f, 0.8f})
    Prim(scene, shelf, "ShelfLeg", Primitive::Cube, {x, 0.17f, 0}, {0.08f, 0.34f, 0.35f}, Hex(0x3A3F58), {}, 0.4f);
  const uint32_t plates[4] = {0x8C96A3, 0xC77B3A, 0xF6C431, 0xE0314B};
  for (int i = 0; i < 4; ++i)
    Dumbbell(scene, shelf, {-0.6f + 0.4f * float(i), 0.5f, 0}, 0.32f, Hex(plates[i]));
  // Kettlebells and a stack of plates.
  for (int i = 0; i < 2; ++i) {
    engine::Object* k = Group(scene, gym, "Kettlebell", {-2.4f + 0.5f * float(i), 0, 1.6f});
    Prim(scene, k, "Bell", Primitive::Sphere, {0, 0.17f, 0}, vec3(0.32f), Hex(i ? 0x20B26B : 0x9A4FD1), {}, 0.5f);
    Prim(scene, k, "Handle", Primitive::Capsule, {0, 0.36f, 0}, {0.06f, 0.22f, 0.06f}, Hex(0x3A3F58),
         glm::angleAxis(kPi / 2, vec3(0, 0, 1)), 0.5f);
  }
  for (int i = 0; i < 3; ++i)
    Prim(scene, gym, "PlateStack", Primitive::Cylinder, {-1.8f, 0.05f + 0.09f * float(i), -3.4f},
         {0.7f - 0.12f * float(i), 0.08f, 0.7f - 0.12f * float(i)}, Hex(i % 2 ? 0xF6C431 : 0x2A6FDB), {}, 0.4f);
}

void Fence(engine::Scene& scene, engine::Object* world) {
  engine::Object* fence = Group(scene, world, "Fence", {0, kGroundY, 0});
  const float radius = 11.0f;
  const int posts = 40;
  for (int i = 0; i < posts; ++i) {
    const float a = 2 * kPi * float(i) / float(posts);
    if (std::fabs(std::sin(a)) < 0.06f && std::cos(a) > 0) continue;  // the gate, where the path runs
    const vec3 p(radius * std::sin(a), 0, radius * std::cos(a));
    Prim(scene, fence, "Post", Primitive::Cube, p + vec3(0, 0.5f, 0), {0.14f, 1.0f, 0.14f}, Hex(0xFFFFFF),
         Yaw(glm::degrees(a)), 0.2f);
    const float b = a + kPi / float(posts);
    const vec3 mid(radius * std::cos(kPi / float(posts)) * std::sin(b), 0.68f,
                   radius * std::cos(kPi / float(posts)) * std::cos(b));
    Prim(scene, fence, "Rail", Primitive::Cube, mid, {2 * radius * std::sin(kPi / float(posts)), 0.1f, 0.06f},
         Hex(0xFFF4E6), Yaw(glm::degrees(b)), 0.2f);
  }
}

engine::Object* Tree(engine::Scene& scene, engine::Object* parent, vec3 at, float size, Dice& dice) {
  engine::Object* t = Group(scene, parent, "Tree", at, dice.Range(0, 360), size);
  const uint32_t leaves[4] = {0x3FAE5A, 0x5CC26D, 0x2E9E6B, 0x7BC96F};
  Prim(scene, t, "Trunk", Primitive::Cylinder, {0, 0.6f, 0}, {0.25f, 1.2f, 0.25f}, Hex(0x8B5A2B), {}, 0.1f);
  if (dice.Unit() < 0.4f) {  // a pine
    Prim(scene, t, "Needles", Primitive::Cone, {0, 1.6f, 0}, {1.5f, 1.6f, 1.5f}, Hex(0x2E8B57), {}, 0.1f);
    Prim(scene, t, "Top", Primitive::Cone, {0, 2.4f, 0}, {1.0f, 1.1f, 1.0f}, Hex(0x3FAE5A), {}, 0.1f);
  } else {
    const vec4 c = Hex(leaves[dice.Pick(4)]);
    Prim(scene, t, "Crown", Primitive::Sphere, {0, 1.8f, 0}, vec3(1.6f), c, {}, 0.15f);
    Prim(scene, t, "Crown2", Primitive::Sphere, {0.35f, 2.35f, 0.1f}, vec3(1.0f), c, {}, 0.15f);
  }
  return t;
}

void Trees(engine::Scene& scene, engine::Object* world, world::NearFade* fade) {
  engine::Object* trees = Group(scene, world, "Trees", {0, kGroundY, 0});
  Dice dice(7);
  for (int i = 0; i < 34; ++i) {
    const float a = dice.Range(0, 2 * kPi);
    const float r = dice.Range(14, 42);
    const vec3 p(r * std::sin(a), 0, r * std::cos(a));
    if (std::fabs(p.x) < 3.5f && p.z > 0) continue;  // keep the path clear
    const float size = dice.Range(1.0f, 1.8f);
    Fades(fade, Tree(scene, trees, p, size, dice), p + vec3(0, kGroundY + 1.5f * size, 0), 1.8f * size);
  }
}

engine::Object* House(engine::Scene& scene, engine::Object* parent, vec3 at, float yaw, float size, Dice& dice) {
  const uint32_t walls[6] = {0xFFE0B2, 0xFFF3C4, 0xD6EFFF, 0xFFD1DC, 0xE2F0CB, 0xFFFFFF};
  const uint32_t roofs[5] = {0xE94F37, 0x3F88C5, 0x7B5EA7, 0xF18F01, 0x44AF69};
  engine::Object* h = Group(scene, parent, "House", at, yaw, size);
  const float w = dice.Range(5, 8), d = dice.Range(5, 7), ht = dice.Range(3.5f, 5.5f);
  Prim(scene, h, "Walls", Primitive::Cube, {0, ht * 0.5f, 0}, {w, ht, d}, Hex(walls[dice.Pick(6)]), {}, 0.1f);
  // A cube turned 45 degrees about the ridge: its upper half is the gable roof.
  const float side = d * 0.74f;
  Prim(scene, h, "Roof", Primitive::Cube, {0, ht, 0}, {w * 1.08f, side, side}, Hex(roofs[dice.Pick(5)]),
       glm::angleAxis(kPi / 4, vec3(1, 0, 0)), 0.2f);
  Prim(scene, h, "Door", Primitive::Cube, {w * 0.2f, 1.1f, d * 0.5f + 0.02f}, {1.1f, 2.2f, 0.1f}, Hex(0x8B5A2B), {}, 0.2f);
  Prim(scene, h, "Window", Primitive::Cube, {-w * 0.22f, ht * 0.55f, d * 0.5f + 0.02f}, {1.3f, 1.1f, 0.1f},
       Hex(0x9FD8FF), {}, 0.8f);
  Prim(scene, h, "Chimney", Primitive::Cube, {w * 0.3f, ht + side * 0.45f, 0}, {0.7f, 1.6f, 0.7f}, Hex(0xB0413E), {}, 0.1f);
  return h;
}

void Houses(engine::Scene& scene, engine::Object* world, world::NearFade* fade) {
  engine::Object* houses = Group(scene, world, "Village", {0, kGroundY, 0});
  Dice dice(21);
  const int n = 14;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * (float(i) + dice.Range(-0.25f, 0.25f)) / float(n);
    const float r = dice.Range(55, 95);
    const vec3 p(r * std::sin(a), 0, r * std::cos(a));
    // Facing the middle, so the fronts look at the gym.
    const float size = dice.Range(0.9f, 1.4f);
    Fades(fade, House(scene, houses, p, glm::degrees(a) + 180.0f, size, dice), p + vec3(0, kGroundY + 3 * size, 0),
          6 * size);
  }
}


// Band 1: a town of blocks and round towers a figure grows past at about 85 units.
void Town(engine::Scene& scene, engine::Object* world, world::NearFade* fade) {
  engine::Object* town = Group(scene, world, "Town", {0, kGroundY, 0});
  Dice dice(99);
  const uint32_t facades[7] = {0xF4A261, 0xE9C46A, 0x2A9D8F, 0x8AB6F9, 0xF28482, 0xB8B8FF, 0xFFFFFF};
  const uint32_t tops[4] = {0xE63946, 0x457B9D, 0xFFB703, 0x6A4C93};
  // Off to either side behind the gym and one round the back, far enough that from the gym they
  // stand low on the horizon.
  const vec3 centres[3] = {{-30, 0, -430}, {300, 0, -250}, {-280, 0, 260}};
  for (const vec3& c : centres)
    for (int i = 0; i < 11; ++i) {
      const vec3 p = c + vec3(dice.Range(-80, 80), 0, dice.Range(-60, 60));
      const float h = dice.Range(12, 46), w = dice.Range(9, 18);
      const vec4 facade = Hex(facades[dice.Pick(7)]);
      engine::Object* b = Group(scene, town, "Building", p, dice.Range(-20, 20));
      if (dice.Unit() < 0.35f) {  // a round tower with a spire
        Prim(scene, b, "Tower", Primitive::Cylinder, {0, h * 0.5f, 0}, {w * 0.8f, h, w * 0.8f}, facade, {}, 0.3f);
        Prim(scene, b, "Spire", Primitive::Cone, {0, h + w * 0.5f, 0}, {w * 0.95f, w, w * 0.95f}, Hex(tops[dice.Pick(4)]),
             {}, 0.3f);
      } else {
        Prim(scene, b, "Block", Primitive::Cube, {0, h * 0.5f, 0}, {w, h, w * dice.Range(0.8f, 1.3f)}, facade, {}, 0.35f);
        Prim(scene, b, "Roof", Primitive::Cube, {0, h + 1.0f, 0}, {w * 0.7f, 2.0f, w * 0.7f}, Hex(tops[dice.Pick(4)]), {},
             0.3f);
      }
      Fades(fade, b, p + vec3(0, kGroundY + h * 0.5f, 0), 0.5f * std::sqrt(h * h + 2 * w * w) + w * 0.5f);
    }
}

// Band 2: a city of glass towers, which the figure has outgrown by the end of it.
void City(engine::Scene& scene, engine::Object* world, world::NearFade* fade) {
  engine::Object* city = Group(scene, world, "City", {0, kGroundY, 0});
  Dice dice(314);
  const uint32_t glass[6] = {0x8FB8DE, 0x6F9FCB, 0xBFD6E8, 0x5E7FA8, 0xE3EAF2, 0x7AC1C9};
  const vec3 centres[4] = {{-420, 0, -1700}, {1500, 0, -900}, {-1600, 0, 500}, {700, 0, 1600}};
  for (const vec3& c : centres)
    for (int i = 0; i < 14; ++i) {
      const vec3 off(dice.Range(-190, 190), 0, dice.Range(-160, 160));
      // Taller towards the middle of each district.
      const float h = dice.Range(60, 120) * (1.5f - 0.5f * std::min(glm::length(off) / 220.0f, 1.0f));
      const float w = dice.Range(22, 42), d = w * dice.Range(0.75f, 1.25f);
      const vec3 p = c + off;
      const vec4 facade = Hex(glass[dice.Pick(6)]);
      engine::Object* t = Group(scene, city, "Tower", p, dice.Range(0, 90));
      Prim(scene, t, "Shaft", Primitive::Cube, {0, h * 0.5f, 0}, {w, h, d}, facade, {}, 0.55f);
      // A pale band two thirds up the shaft.
      Prim(scene, t, "Band", Primitive::Cube, {0, h * 0.66f, 0}, {w * 1.02f, h * 0.015f, d * 1.02f}, Hex(0xF4F7FB), {},
           0.3f);
      Prim(scene, t, "Crown", Primitive::Cube, {0, h * 1.035f, 0}, {w * 0.7f, h * 0.07f, d * 0.7f},
           vec4(vec3(facade) * 0.85f, 1.0f), {}, 0.4f);
      float top = h * 1.07f;
      if (dice.Unit() < 0.4f) {
        Prim(scene, t, "Spire", Primitive::Cylinder, {0, top + h * 0.05f, 0}, {w * 0.06f, h * 0.1f, w * 0.06f},
             Hex(0xD9DEE5), {}, 0.7f);
        top += h * 0.1f;
      }
      Fades(fade, t, p + vec3(0, kGroundY + top * 0.5f, 0), 0.5f * std::sqrt(top * top + w * w + d * d));
    }
}

// Band 3: a sea of clouds in two layers, under the waist of a figure past the city.
void Clouds(engine::Scene& scene, engine::Object* world, world::NearFade* fade) {
  engine::Object* sky = Group(scene, world, "Clouds", {0, 0, 0});
  Dice dice(13);
  for (int i = 0; i < 56; ++i) {
    const bool low = i % 3 != 0;
    const float height = low ? dice.Range(55, 95) : dice.Range(120, 170);
    // Thickest round the middle, where the figure stands.
    const float r = 120 + 3200 * dice.Unit() * dice.Unit(), a = dice.Range(0, 2 * kPi);
    const float size = dice.Range(28, 60);
    const vec3 at(r * std::sin(a), height, r * std::cos(a));
    engine::Object* cloud = Group(scene, sky, "Cloud", at, dice.Range(0, 360), size);
    const int puffs = 4 + dice.Pick(4);
    // Flat cartoon white: shaded puffs turn grey against a bright sky.
    for (int k = 0; k < puffs; ++k) {
      engine::Object* puff = Prim(
          scene, cloud, "Puff", Primitive::Sphere,
          {(float(k) - float(puffs - 1) * 0.5f) * 0.9f, dice.Range(-0.05f, 0.25f), dice.Range(-0.5f, 0.5f)},
          vec3(dice.Range(1.3f, 2.1f), dice.Range(0.5f, 0.8f), dice.Range(1.1f, 1.6f)), Hex(k % 2 ? 0xFFFFFF : 0xF1F6FF),
          {}, 0.0f);
      puff->GetComponent<engine::MeshRenderer>()->unlit = true;
    }
    Fades(fade, cloud, at, size * (0.45f * float(puffs) + 1.1f));
  }
}

// Band 4: ranges of snow peaks, under the knees of a figure past the clouds.
void Peaks(engine::Scene& scene, engine::Object* world, world::NearFade* fade) {
  engine::Object* ranges = Group(scene, world, "Peaks", {0, kGroundY, 0});
  Dice dice(5);
  const uint32_t rocks[4] = {0x8D99AE, 0x7D8597, 0x9A8F87, 0x6F7B8C};
  for (int i = 0; i < 22; ++i) {
    const float a = 2 * kPi * (float(i) + dice.Range(0, 0.7f)) / 22.0f, r = dice.Range(1700, 5200);
    const vec3 p(r * std::sin(a), 0, r * std::cos(a));
    const float h = dice.Range(90, 165), w = h * dice.Range(1.5f, 2.0f);
    engine::Object* massif = Group(scene, ranges, "Massif", p, dice.Range(0, 360));
    Prim(scene, massif, "Foothills", Primitive::Sphere, {0, -h * 0.06f, 0}, {w * 1.9f, h * 0.34f, w * 1.4f},
         Hex(0x7FA65E), {}, 0.0f);
    const vec4 rock = Hex(rocks[dice.Pick(4)]);
    const int peaks = 3 + dice.Pick(2);
    for (int k = 0; k < peaks; ++k) {
      // The main peak in the middle, lower shoulders beside it; each leans a little.
      const float ph = k == 0 ? h : h * dice.Range(0.5f, 0.78f);
      const float pw = ph * dice.Range(1.3f, 1.7f);
      const vec3 at = k == 0 ? vec3(0) : vec3(dice.Range(-0.5f, 0.5f) * w, 0, dice.Range(-0.3f, 0.3f) * w);
      engine::Object* peak = Group(scene, massif, "Peak", at);
      peak->transform.localRotation = glm::angleAxis(glm::radians(dice.Range(-7, 7)), vec3(1, 0, 0)) *
                                      glm::angleAxis(glm::radians(dice.Range(-7, 7)), vec3(0, 0, 1));
      const vec4 shade(vec3(rock) * dice.Range(0.92f, 1.05f), 1.0f);
      Prim(scene, peak, "Rock", Primitive::Cone, {0, ph * 0.5f, 0}, {pw, ph, pw}, shade, {}, 0.05f);
      // A little wider than the peak it caps, so the two surfaces do not fight over the same depth.
      Prim(scene, peak, "Snow", Primitive::Cone, {0, ph * 0.84f, 0}, {pw * 0.34f, ph * 0.32f, pw * 0.34f},
           Hex(0xFFFFFF), {}, 0.2f);
    }
    Fades(fade, massif, p + vec3(0, kGroundY + h * 0.4f, 0), std::max(w * 1.05f, h));
  }
}

}  // namespace

namespace world {

void NearFade::Add(std::vector<engine::MeshRenderer*> renderers, glm::vec3 centre, float radius) {
  Group g;
  for (engine::MeshRenderer* r : renderers) {
    g.renderers.emplace_back(r);
    g.alpha.push_back(r->color.a);
  }
  g.centre = centre;
  g.radius = radius;
  groups_.push_back(std::move(g));
  faded_ = false;
}

void NearFade::Start() {
  // After every LateUpdate, so the camera has taken this frame's place.
  engine::Ref<NearFade> self(this);
  scene()->AddLateHook([self] {
    if (self && self->enabled()) self->Apply();
  });
}

float NearFade::Fade(Group& g, glm::vec3 eye, glm::vec3 ahead, float nearClip) {
  // How far the group's nearest point lies past the near plane: faded over half its radius.
  const float gap = glm::dot(g.centre - eye, ahead) - nearClip - g.radius;
  const float shown = std::clamp(gap / (0.5f * g.radius), 0.0f, 1.0f);
  if (shown != g.shown) {
    g.shown = shown;
    for (std::size_t i = 0; i < g.renderers.size(); ++i)
      if (engine::MeshRenderer* r = g.renderers[i].get()) r->color.a = g.alpha[i] * shown * shown * (3 - 2 * shown);
  }
  const float margin = shown == 1.0f ? gap - 0.5f * g.radius : shown == 0.0f ? -gap : -1.0f;
  return std::isfinite(margin) ? margin : -1.0f;
}

void NearFade::Apply() {
  if (!camera_) camera_ = scene()->FindObjectOfType<engine::Camera>();  // looked up once: a scene has many parts
  engine::Camera* cam = camera_.get();
  if (!cam) return;
  const glm::vec3 eye = cam->transform().position();
  const glm::vec3 ahead = cam->transform().forward();
  const float nearClip = cam->nearClip;
  // A camera standing still (most frames) leaves every group as it was.
  if (faded_ && eye == eye_ && ahead == ahead_ && nearClip == near_) return;
  eye_ = eye;
  ahead_ = ahead;
  near_ = nearClip;
  // A group's gap moves by no more than the eye's step along the heading, the turn of the heading
  // times the group's distance, and the near plane's step, all counted from the last full pass.
  // A camera following a growing body moves a little every frame: only the groups near their
  // fade follow it, the rest once it has gone further than the slack they left.
  if (faded_) {
    const float moved = glm::length(eye - passEye_) * glm::length(ahead) +
                        passReach_ * glm::length(ahead - passAhead_) + std::fabs(nearClip - passNear_);
    if (moved < slack_) {
      for (std::size_t i : live_) Fade(groups_[i], eye, ahead, nearClip);
      return;
    }
  }
  faded_ = true;
  passEye_ = eye;
  passAhead_ = ahead;
  passNear_ = nearClip;
  margins_.clear();
  float reach = 0, size = 0;
  for (Group& g : groups_) {
    margins_.push_back(Fade(g, eye, ahead, nearClip));
    reach = std::max(reach, glm::length(g.centre - eye));
    size = std::max(size, g.radius);
  }
  passReach_ = reach;
  // The few nearest to changing (and every partly faded one) follow each move.
  constexpr std::size_t kFollowed = 8;
  float cutoff = std::numeric_limits<float>::infinity();
  if (margins_.size() > kFollowed) {
    nearest_ = margins_;
    std::nth_element(nearest_.begin(), nearest_.begin() + kFollowed, nearest_.end());
    cutoff = nearest_[kFollowed];
  }
  live_.clear();
  float slack = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < margins_.size(); ++i) {
    if (margins_[i] > 0 && margins_[i] >= cutoff)
      slack = std::min(slack, margins_[i]);
    else
      live_.push_back(i);
  }
  // Kept clear of the rounding in the gaps (sums of lengths up to this size).
  const float rounding = 1e-5f * (reach + glm::length(eye) + nearClip + size + 1.0f);
  slack_ = slack - rounding;
}

}  // namespace world

engine::Object* BuildWorld(engine::Scene& scene) {
  engine::Object* root = scene.CreateObject("World");
  auto* fade = root->AddComponent<world::NearFade>();
  Ground(scene, root);
  Stage(scene, root);
  GymProps(scene, root);
  Fence(scene, root);
  Trees(scene, root, fade);
  Houses(scene, root, fade);
  Town(scene, root, fade);
  City(scene, root, fade);
  Clouds(scene, root, fade);
  Peaks(scene, root, fade);
  // The ground the sky pass continues past the disc.
  const vec4 grass = Hex(kGrass);
  engine::Material& sky = *scene.skyMaterial;
  sky.SetFloat("_GroundR", grass.r);
  sky.SetFloat("_GroundG", grass.g);
  sky.SetFloat("_GroundB", grass.b);
  sky.SetFloat("_GroundY", kGroundY);
  sky.SetFloat("_GroundFlatRadius", world::kFlatRadius);
  sky.SetFloat("_PlanetRadius", world::kPlanetRadius);
  return root;
}
