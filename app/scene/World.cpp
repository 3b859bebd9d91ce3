#include "app/scene/World.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace {

using engine::Primitive;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265358979f;
constexpr float kGroundY = -0.30f;  // the grass; the stage top is at 0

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

void Ground(engine::Scene& scene, engine::Object* world) {
  // Wide enough that its rim lies beyond the fog even when the camera backs far off.
  Prim(scene, world, "Grass", Primitive::Cylinder, {0, kGroundY - 0.5f, 0}, {80000, 1.0f, 80000}, Hex(0x86CF5E), {}, 0.0f);
  Prim(scene, world, "Meadow", Primitive::Cylinder, {0, kGroundY - 0.47f, 0}, {70, 1.0f, 70}, Hex(0x97DB6A), {}, 0.0f);
  Prim(scene, world, "GymFloor", Primitive::Cylinder, {0, kGroundY - 0.44f, 0}, {14, 1.0f, 14}, Hex(0xE9D8B4), {}, 0.1f);
  // A path leading off towards the town.
  Prim(scene, world, "Path", Primitive::Cube, {0, kGroundY + 0.02f, 40}, {3, 0.08f, 66}, Hex(0xE4CFA0), {}, 0.0f);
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

void Tree(engine::Scene& scene, engine::Object* parent, vec3 at, float size, Dice& dice) {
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
}

void Trees(engine::Scene& scene, engine::Object* world) {
  engine::Object* trees = Group(scene, world, "Trees", {0, kGroundY, 0});
  Dice dice(7);
  for (int i = 0; i < 34; ++i) {
    const float a = dice.Range(0, 2 * kPi);
    const float r = dice.Range(14, 42);
    const vec3 p(r * std::sin(a), 0, r * std::cos(a));
    if (std::fabs(p.x) < 3.5f && p.z > 0) continue;  // keep the path clear
    Tree(scene, trees, p, dice.Range(1.0f, 1.8f), dice);
  }
}

void House(engine::Scene& scene, engine::Object* parent, vec3 at, float yaw, float size, Dice& dice) {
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
}

void Houses(engine::Scene& scene, engine::Object* world) {
  engine::Object* houses = Group(scene, world, "Village", {0, kGroundY, 0});
  Dice dice(21);
  const int n = 14;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * (float(i) + dice.Range(-0.25f, 0.25f)) / float(n);
    const float r = dice.Range(55, 95);
    const vec3 p(r * std::sin(a), 0, r * std::cos(a));
    // Facing the middle, so the fronts look at the gym.
    House(scene, houses, p, glm::degrees(a) + 180.0f, dice.Range(0.9f, 1.4f), dice);
  }
}

void Town(engine::Scene& scene, engine::Object* world) {
  engine::Object* town = Group(scene, world, "Town", {0, kGroundY, 0});
  Dice dice(99);
  const uint32_t facades[7] = {0xF4A261, 0xE9C46A, 0x2A9D8F, 0x8AB6F9, 0xF28482, 0xB8B8FF, 0xFFFFFF};
  const uint32_t tops[4] = {0xE63946, 0x457B9D, 0xFFB703, 0x6A4C93};
  // Two districts, one ahead past the path and one off to the side.
  const vec3 centres[2] = {{40, 0, 260}, {-280, 0, -120}};
  for (const vec3& c : centres)
    for (int i = 0; i < 13; ++i) {
      const vec3 p = c + vec3(dice.Range(-90, 90), 0, dice.Range(-70, 70));
      const float h = dice.Range(20, 80), w = dice.Range(10, 20);
      const vec4 facade = Hex(facades[dice.Pick(7)]);
      if (dice.Unit() < 0.35f) {  // a round tower with a spire
        Prim(scene, town, "Tower", Primitive::Cylinder, p + vec3(0, h * 0.5f, 0), {w * 0.8f, h, w * 0.8f}, facade, {}, 0.3f);
        Prim(scene, town, "Spire", Primitive::Cone, p + vec3(0, h + w * 0.5f, 0), {w * 0.95f, w, w * 0.95f},
             Hex(tops[dice.Pick(4)]), {}, 0.3f);
      } else {
        Prim(scene, town, "Block", Primitive::Cube, p + vec3(0, h * 0.5f, 0), {w, h, w * dice.Range(0.8f, 1.3f)}, facade,
             Yaw(dice.Range(-20, 20)), 0.35f);
        Prim(scene, town, "Roof", Primitive::Cube, p + vec3(0, h + 1.0f, 0), {w * 0.7f, 2.0f, w * 0.7f},
             Hex(tops[dice.Pick(4)]), Yaw(dice.Range(-20, 20)), 0.3f);
      }
    }
}

void Mountains(engine::Scene& scene, engine::Object* world) {
  engine::Object* range = Group(scene, world, "Mountains", {0, kGroundY, 0});
  Dice dice(5);
  for (int i = 0; i < 8; ++i) {  // rolling hills, spread round so they overlap little
    const float a = 2 * kPi * (float(i) + dice.Range(0, 0.5f)) / 8.0f, r = dice.Range(800, 1500);
    const float size = dice.Range(180, 320);
    Prim(scene, range, "Hill", Primitive::Sphere, {r * std::sin(a), -size * 0.12f, r * std::cos(a)},
         {size * 1.6f, size * 0.5f, size * 1.3f}, Hex(dice.Unit() < 0.5f ? 0x6CC36A : 0x58B368), {}, 0.0f);
  }
  for (int i = 0; i < 12; ++i) {  // snowy peaks further out
    const float a = 2 * kPi * (float(i) + dice.Range(0, 0.6f)) / 12.0f, r = dice.Range(1900, 3000);
    const float h = dice.Range(450, 800), w = h * dice.Range(1.3f, 1.8f);
    const vec3 p(r * std::sin(a), 0, r * std::cos(a));
    Prim(scene, range, "Mountain", Primitive::Cone, p + vec3(0, h * 0.5f, 0), {w, h, w}, Hex(0x8D99AE), {}, 0.05f);
    // A little wider than the peak it caps, so the two surfaces do not fight over the same depth.
    Prim(scene, range, "Snow", Primitive::Cone, p + vec3(0, h * 0.84f, 0), {w * 0.35f, h * 0.33f, w * 0.35f},
         Hex(0xFFFFFF), {}, 0.2f);
  }
}

void Clouds(engine::Scene& scene, engine::Object* world) {
  engine::Object* sky = Group(scene, world, "Clouds", {0, 0, 0});
  Dice dice(13);
  for (int i = 0; i < 16; ++i) {
    const float height = dice.Range(30, 300);
    const float r = dice.Range(40, 600), a = dice.Range(0, 2 * kPi);
    const float size = height * dice.Range(0.12f, 0.2f);
    engine::Object* cloud = Group(scene, sky, "Cloud", {r * std::sin(a), height, r * std::cos(a)}, dice.Range(0, 360), size);
    const int puffs = 3 + dice.Pick(3);
    // Flat cartoon white: shaded puffs turn grey against a bright sky.
    for (int k = 0; k < puffs; ++k) {
      engine::Object* puff = Prim(scene, cloud, "Puff", Primitive::Sphere,
                                  {(float(k) - float(puffs - 1) * 0.5f) * 0.8f, dice.Range(-0.1f, 0.3f), dice.Range(-0.3f, 0.3f)},
                                  vec3(dice.Range(1.0f, 1.6f), dice.Range(0.7f, 1.0f), dice.Range(0.9f, 1.2f)),
                                  Hex(k % 2 ? 0xFFFFFF : 0xF1F6FF), {}, 0.0f);
      puff->GetComponent<engine::MeshRenderer>()->unlit = true;
    }
  }
}

}  // namespace

engine::Object* BuildWorld(engine::Scene& scene) {
  engine::Object* world = scene.CreateObject("World");
  Ground(scene, world);
  Stage(scene, world);
  GymProps(scene, world);
  Fence(scene, world);
  Trees(scene, world);
  Houses(scene, world);
  Town(scene, world);
  Mountains(scene, world);
  Clouds(scene, world);
  return world;
}
