#include "app/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "core/BodyCurve.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

struct Box {
  glm::vec3 min{FLT_MAX}, max{-FLT_MAX};
};

// World bounds of one primitive (unit sizes: cylinders and capsules 2 tall, planes 10 wide).
Box BoundsOf(const engine::MeshRenderer* mr) {
  glm::vec3 half(0.5f);
  if (mr->shape == engine::Primitive::Cylinder || mr->shape == engine::Primitive::Capsule) half.y = 1.0f;
  if (mr->shape == engine::Primitive::Plane) half = {5.0f, 0.0f, 5.0f};
  Box b;
  const glm::mat4 m = mr->transform().LocalToWorldMatrix();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    const glm::vec3 w(m * glm::vec4(corner, 1.0f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

// World bounds of several.
Box BoundsOf(const std::vector<engine::MeshRenderer*>& renderers) {
  Box box;
  for (const engine::MeshRenderer* mr : renderers) {
    const Box b = BoundsOf(mr);
    box.min = glm::min(box.min, b.min);
    box.max = glm::max(box.max, b.max);
  }
  return box;
}

std::vector<engine::MeshRenderer*> RenderersUnder(const engine::Object* o) {
  std::vector<engine::MeshRenderer*> out;
  o->GetComponentsInChildren(out, true);
  return out;
}

class WorldTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    NewScene();
    engine::Object* cam = scene->CreateObject("Main Camera");
    camera = cam->AddComponent<engine::Camera>();
    root = BuildWorld(*scene);
  }
  const engine::Object* Place(const char* name) const {
    const engine::Object* o = root->FindChild(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  engine::Camera* camera = nullptr;
  engine::Object* root = nullptr;
};

// The sky pass draws the ground wherever the disc is not (past its rim, where the near plane cut
// it, in the cracks of its cut triangles): a different colour or height there is a seam, and
// anything standing past the flat part floats over the curving ground or shows its underside.
TEST_F(WorldTest, TheGroundTheSkyPassContinuesIsTheDiscsGround) {
  const engine::Material& sky = *scene->skyMaterial;
  const engine::Object* grass = root->FindChild("Grass");
  ASSERT_NE(grass, nullptr);
  const auto* disc = grass->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(disc, nullptr);
  EXPECT_FLOAT_EQ(sky.GetFloat("_GroundR", -1), disc->color.r);
  EXPECT_FLOAT_EQ(sky.GetFloat("_GroundG", -1), disc->color.g);
  EXPECT_FLOAT_EQ(sky.GetFloat("_GroundB", -1), disc->color.b);
  EXPECT_FALSE(disc->unlit);  // lit like the sky pass lights it
  EXPECT_FLOAT_EQ(disc->shininess, 0.0f);
  const Box d = BoundsOf(disc);
  EXPECT_NEAR(d.max.y, sky.GetFloat("_GroundY", -1), 1e-4f);
  EXPECT_LT(d.max.y - d.min.y, 0.05f);  // no side to see
  EXPECT_GT(sky.GetFloat("_PlanetRadius"), 10 * sky.GetFloat("_GroundFlatRadius"));

  const float flat = sky.GetFloat("_GroundFlatRadius");
  EXPECT_LE(d.max.x, flat);
  for (const engine::MeshRenderer* mr : RenderersUnder(root)) {
    if (mr->object()->name == "Cloud" || mr->object()->parent()->name == "Cloud") continue;
    const Box b = BoundsOf(mr);
    const float reach = std::max({std::abs(b.min.x), std::abs(b.max.x), std::abs(b.min.z), std::abs(b.max.z)});
    EXPECT_LE(reach, flat) << mr->object()->name << " stands past the flat ground";
  }
}

// Each stretch of the growth curve has its place, sized so the figure grows past it there: the
// town, then the city, then the clouds, then the snow peaks. A curve or a world rescaled on its
// own would leave a giant on a bare plain again.
TEST_F(WorldTest, EachBandOfTheCurveHasAPlaceTheFigureGrowsPast) {
  const auto height = [](uint64_t power) { return 2.0f * EvaluateBodyCurve(power).scale; };
  struct Case {
    const char* place;
    uint64_t from, to;  // the band's powers
    float lowest, highest;  // the place's top over the figure's height at the band's start / end
  };
  const Case cases[] = {
      {"Town", 1001, 100000, 0.5f, 1.0f},                  // taller than the figure coming in, outgrown
      {"City", 100001, 10000000, 0.5f, 1.0f},
      {"Peaks", 1000000001ull, 100000000000ull, 0.15f, 0.3f},  // the snow peaks end under the knees
  };
  for (const Case& c : cases) {
    float top = -FLT_MAX;
    for (const engine::MeshRenderer* mr : RenderersUnder(Place(c.place))) top = std::max(top, BoundsOf(mr).max.y);
    EXPECT_GT(top, c.lowest * height(c.from)) << c.place;
    EXPECT_LT(top, c.highest * height(c.to)) << c.place;
  }
  // The clouds lie under the waist of a figure past the city, and over the city's roofs early on.
  const float start = height(10000001), end = height(1000000000);
  for (const engine::MeshRenderer* mr : RenderersUnder(Place("Clouds"))) {
    const Box b = BoundsOf(mr);
    EXPECT_GT(b.min.y, 0.15f * start);
    EXPECT_LT(b.max.y, 0.5f * end);
  }
}

// A cloud (or tower, or peak) the near plane would cut open shows as a hollow shell: it fades
// out on the way there instead, and is whole again further off.
TEST_F(WorldTest, AGroupFadesOutBeforeTheNearPlaneCutsIt) {
  auto* fade = root->GetComponent<world::NearFade>();
  ASSERT_NE(fade, nullptr);
  const engine::Object* cloud = Place("Clouds")->GetChild(0);
  ASSERT_NE(cloud, nullptr);
  std::vector<engine::MeshRenderer*> puffs = RenderersUnder(cloud);
  ASSERT_FALSE(puffs.empty());
  const Box box = BoundsOf(puffs);
  const glm::vec3 centre = 0.5f * (box.min + box.max);
  const float size = glm::length(box.max - box.min);
  camera->nearClip = 50.0f;
  const auto lookFrom = [&](float distance) {
    // Looking along -z at the cloud's middle from `distance` away.
    camera->transform().localPosition = centre + glm::vec3(0, 0, distance);
    camera->transform().localRotation = engine::LookRotation(glm::vec3(0, 0, -1));
    fade->Apply();
  };
  struct Case {
    float distance;
    float lowest, highest;
  };
  const Case cases[] = {
      {camera->nearClip, 0.0f, 0.0f},                   // the near plane through its middle
      {camera->nearClip + 0.3f * size, 0.0f, 0.0f},     // its front still cut
      {camera->nearClip - 5.0f, 0.0f, 0.0f},            // wholly in front of the near plane
      {camera->nearClip + 40.0f * size, 1.0f, 1.0f},    // far off: drawn whole and opaque
  };
  for (const Case& c : cases) {
    lookFrom(c.distance);
    for (const engine::MeshRenderer* mr : puffs) {
      EXPECT_GE(mr->color.a, c.lowest) << "at " << c.distance;
      EXPECT_LE(mr->color.a, c.highest) << "at " << c.distance;
    }
  }
  // On the way between, partly seen.
  bool between = false;
  for (float d = camera->nearClip; d < camera->nearClip + 40.0f * size; d += 0.05f * size) {
    lookFrom(d);
    between = between || (puffs[0]->color.a > 0.05f && puffs[0]->color.a < 0.95f);
  }
  EXPECT_TRUE(between);
}

// A camera following a growing body moves a little every frame, and the fade then skips the
// groups still far from changing: by any path of small steps (nearer, a growing near plane, a
// turn) each step must leave every part as faded as a pass over every group from there would.
TEST_F(WorldTest, AGroupFadesTheSameWhenTheCameraCreepsUpOnIt) {
  auto* fade = root->GetComponent<world::NearFade>();
  ASSERT_NE(fade, nullptr);
  const engine::Object* cloud = Place("Clouds")->GetChild(0);
  ASSERT_NE(cloud, nullptr);
  const std::vector<engine::MeshRenderer*> puffs = RenderersUnder(cloud);
  ASSERT_FALSE(puffs.empty());
  const Box box = BoundsOf(puffs);
  const glm::vec3 centre = 0.5f * (box.min + box.max);
  const float size = glm::length(box.max - box.min);
  const std::vector<engine::MeshRenderer*> all = RenderersUnder(root);
  const float builtAlpha = puffs[0]->color.a;
  struct Case {
    const char* what;
    float distance0, distance1;  // from the cloud's middle, along the heading
    float near0, near1;
    float turn0, turn1;          // degrees the heading points away from the cloud, about y
  };
  const Case cases[] = {
      {"coming nearer", 50.0f + 6.0f * size, 50.0f, 50.0f, 50.0f, 0.0f, 0.0f},
      {"the near plane growing", 50.0f + 6.0f * size, 50.0f + 6.0f * size, 50.0f, 50.0f + 6.0f * size, 0.0f, 0.0f},
      {"turning to face it", 50.0f + 3.0f * size, 50.0f + 3.0f * size, 50.0f, 50.0f, 89.0f, 0.0f},
  };
  constexpr int kSteps = 300;
  for (const Case& c : cases) {
    const auto stand = [&](int step) {
      const float t = float(step) / kSteps;
      const float turn = glm::radians(c.turn0 + (c.turn1 - c.turn0) * t);
      const glm::vec3 ahead(std::sin(turn), 0.0f, -std::cos(turn));
      camera->transform().localPosition = centre + glm::vec3(0, 0, c.distance0 + (c.distance1 - c.distance0) * t);
      camera->transform().localRotation = engine::LookRotation(ahead);
      camera->nearClip = c.near0 + (c.near1 - c.near0) * t;
    };
    std::vector<std::vector<float>> crept;
    bool between = false;
    for (int step = 0; step <= kSteps; ++step) {
      stand(step);
      fade->Apply();
      std::vector<float> alphas;
      for (const engine::MeshRenderer* mr : all) alphas.push_back(mr->color.a);
      crept.push_back(std::move(alphas));
      between = between || (puffs[0]->color.a > 0.0f && puffs[0]->color.a < builtAlpha);
    }
    EXPECT_TRUE(between) << c.what << ": the cloud never partly faded on the way";
    for (int step = 0; step <= kSteps; ++step) {
      fade->Add({}, centre, 1.0f);  // a new group (no parts): the next pass goes over every group
      stand(step);
      fade->Apply();
      for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i]->color.a, crept[step][i]) << c.what << ", step " << step << ", part " << all[i]->object()->name;
    }
  }
}

}  // namespace
