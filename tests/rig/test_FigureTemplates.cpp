/*
 * Builds the figures, the overlay panel and the dumbbells from the registered templates and checks
 * their structure and measured size. The RigFixture stage registers the templates, MakeFigure or
 * Templates::Get makes an object, and BoundsOf turns its primitives into one world box to compare
 * with the expected sizes. The figure tests run once for each of the two template names, while the
 * overlay and dumbbell tests use a fixture without a parameter.
 */
#include "app/scene/FigureTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <set>
#include <string>
#include <vector>

#include "core/PlayerUI.h"
#include "core/Pref.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "rig/RigFixture.h"

namespace {

// Starts inside out, so the first corner folded in replaces both limits. With no corner added,
// size() is negative, and a check for a minimum width fails instead of passing on an empty object.
struct Box {
  glm::vec3 min{FLT_MAX}, max{-FLT_MAX};
  glm::vec3 size() const { return max - min; }
};

// World bounds of the shown primitives under `o` (unit sizes: cylinders and capsules 2 tall).
Box BoundsOf(const engine::Object* o) {
  Box b;
  std::vector<engine::MeshRenderer*> parts;
  o->GetComponentsInChildren(parts);
  for (engine::MeshRenderer* mr : parts) {
    glm::vec3 half(0.5f);
    // A cylinder scaled by 0.3 in y is therefore 0.6 tall, where a cube with the same scale is
    // 0.3.
    if (mr->shape == engine::Primitive::Cylinder || mr->shape == engine::Primitive::Capsule) half.y = 1.0f;
    const glm::mat4 m = mr->transform().LocalToWorldMatrix();
    // The three low bits of i pick the sign on x, y and z: i = 5 (binary 101) is the corner +x,
    // -y, +z. Round parts are measured by their enclosing box, so a tilted one can read larger
    // than its surface.
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
      const glm::vec3 w(m * glm::vec4(corner, 1.0f));
      b.min = glm::min(b.min, w);
      b.max = glm::max(b.max, w);
    }
  }
  return b;
}

class FigureTemplatesTest : public RigFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(FigureTemplatesTest, FigureCarriesTheRigTheGameExpects) {
  PlayerUI* f = MakeFigure(GetParam());
  ASSERT_NE(f, nullptr);
  const engine::Object* root = f->object();
  Pref* builds[4] = {f->prefab1.get(), f->prefab2.get(), f->prefab3.get(), f->prefab4.get()};
  // Catches two of the four fields pointing at the same build, which the checks inside the loop
  // would let through.
  std::set<const Pref*> distinct;
  for (int v = 0; v < 4; ++v) {
    Pref* p = builds[v];
    ASSERT_NE(p, nullptr);
    distinct.insert(p);
    EXPECT_TRUE(p->object()->IsChildOf(root));
    // A new figure shows only its first build, before any SetScale call.
    EXPECT_EQ(p->object()->activeSelf(), v == 0);
    const engine::Object* bones[6] = {p->head.get(), p->hips.get(), p->Righthand.get(), p->Lefthand.get(),
                                      p->itemHolderPos.get(), p->itemHolderPos2.get()};
    const char* names[6] = {"head", "hips", "Righthand", "Lefthand", "itemHolderPos", "itemHolderPos2"};
    for (int i = 0; i < 6; ++i) {
      ASSERT_NE(bones[i], nullptr) << names[i];
      EXPECT_EQ(bones[i]->name, names[i]);
      EXPECT_TRUE(bones[i]->IsChildOf(p->object())) << names[i];
    }
    // The anchors are in the fists of the arms the lift turns.
    EXPECT_TRUE(p->itemHolderPos->IsChildOf(p->Righthand.get()));
    EXPECT_TRUE(p->itemHolderPos2->IsChildOf(p->Lefthand.get()));
    // Facing +Z: the character's right is on -X.
    EXPECT_LT(p->Righthand->transform.position().x, 0.0f);
    EXPECT_GT(p->Lefthand->transform.position().x, 0.0f);
  }
  EXPECT_EQ(distinct.size(), 4u);
  // The holders must already sit on the build that starts active, so a dumbbell can be held before
  // a body is chosen.
  EXPECT_EQ(f->itemHolder->parent(), f->prefab1->itemHolderPos.get());
  EXPECT_EQ(f->itemHolder2->parent(), f->prefab1->itemHolderPos2.get());
  EXPECT_EQ(f->itemHolder->name, "itemHolder");
  EXPECT_EQ(f->itemHolder2->name, "itemHolder2");

  const Box body = BoundsOf(f->prefab1->object());
  EXPECT_NEAR(body.min.y, 0.0f, 0.02f);  // feet on the ground
  EXPECT_NEAR(body.max.y, 2.0f, 0.1f);
  const float headTop = body.max.y;
  EXPECT_GT(f->pivotRoot->transform.position().y, headTop);
  EXPECT_GT(f->point->transform.position().y, headTop);
  // The arm lift aims at this point, so it has to be both above the head and in front of the body
  // for the fist to rise forward.
  EXPECT_GT(f->point->transform.position().z, 0.0f);
  for (const engine::Object* t : {f->target.get(), f->targetPvp.get()}) {
    EXPECT_GT(t->transform.position().y, 0.9f);
    EXPECT_LT(t->transform.position().y, 1.5f);
  }
  // The face is on the +Z side of the head.
  const engine::Object* nose = f->prefab1->head->FindChild("nose");
  ASSERT_NE(nose, nullptr);
  EXPECT_GT(nose->transform.position().z, f->prefab1->head->transform.position().z + 0.1f);
}

TEST_P(FigureTemplatesTest, BuildsGrowBroaderFromSlimToHuge) {
  PlayerUI* f = MakeFigure(GetParam());
  Pref* builds[4] = {f->prefab1.get(), f->prefab2.get(), f->prefab3.get(), f->prefab4.get()};
  float previous = 0;
  for (Pref* p : builds) {
    // Builds 2 to 4 start inactive, and BoundsOf is meant for shown primitives. Measuring from the
    // build's own object keeps its siblings out of the width.
    p->object()->SetActive(true);
    // Shoulder breadth, arms and chest together: the upper body's width.
    Box upper = BoundsOf(p->object());
    const float width = upper.size().x;
    // The margin makes equal widths fail: after a build 0.60 wide, the next must be more than
    // 0.63.
    EXPECT_GT(width, previous + 0.03f);
    previous = width;
    EXPECT_NEAR(upper.max.y, 2.0f, 0.12f);  // every build stands the same height
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, FigureTemplatesTest, ::testing::Values("Prefab", "Prefab2"));

class FigureContentTest : public RigFixture {};

TEST_F(FigureContentTest, OverlayTemplateHasItsFourContainers) {
  engine::Template make = engine::Templates::Get("PlayerUIPanel");
  ASSERT_TRUE(make);
  engine::Object* o = make(*scene, engine::Canvas::First()->object());
  auto* panel = o->GetComponent<PlayerUIPanel>();
  ASSERT_NE(panel, nullptr);
  std::set<const engine::Object*> boxes;
  // The casts to the common base let fields of different types share one list.
  for (const engine::Component* c : {static_cast<const engine::Component*>(panel->Name.get()),
                                     static_cast<const engine::Component*>(panel->ftScore.get()),
                                     static_cast<const engine::Component*>(panel->highScore.get()),
                                     static_cast<const engine::Component*>(panel->SuperClick.get())}) {
    ASSERT_NE(c, nullptr);
    const engine::Object* box = c->object()->parent();
    ASSERT_NE(box, o);  // each sits in its own container under the panel
    EXPECT_EQ(box->parent(), o);
    EXPECT_NE(box->GetComponent<engine::RectTransform>(), nullptr);
    // Two labels sharing a container would leave fewer than four entries in the set.
    boxes.insert(box);
  }
  EXPECT_EQ(boxes.size(), 4u);
}

TEST_F(FigureContentTest, DumbbellsGrowAndChangeFinishWithTheTier) {
  float previousHeight = 0;
  std::set<std::vector<float>> finishes;
  for (int tier = 1; tier <= 30; ++tier) {
    const std::string name = "Dumbbell_" + std::to_string(tier);
    engine::Template make = engine::Templates::Get(name);
    ASSERT_TRUE(make) << name;
    engine::Object* model = make(*scene, nullptr);
    ASSERT_NE(model, nullptr);
    const Box b = BoundsOf(model);
    // The bar runs along x, through the fist; plates are round about it.
    EXPECT_GT(b.size().x, b.size().y) << name;
    EXPECT_NEAR(b.size().y, b.size().z, 1e-3f) << name;
    // Neighbouring tiers may be equally tall, but a later one may never be smaller.
    EXPECT_GE(b.size().y, previousHeight) << name;
    previousHeight = b.size().y;
    // Samples tiers 1, 4, 7 and so on up to 28, which makes ten plates. The set holds ten colours
    // only if no two of them match.
    if ((tier - 1) % 3 == 0) {
      const engine::Object* plate = model->FindChild("plateL1");
      ASSERT_NE(plate, nullptr) << name;
      const glm::vec4 c = plate->GetComponent<engine::MeshRenderer>()->color;
      finishes.insert({c.r, c.g, c.b});
    }
    scene->Destroy(model);
  }
  EXPECT_EQ(finishes.size(), 10u);  // ten finishes, one every three tiers

  // In a scale-1 fist (the game halves a model's scale), the first dumbbell is hand-sized and
  // the last one is big but still narrower than the figure is tall.
  engine::Object* first = engine::Templates::Get("Dumbbell_1")(*scene, nullptr);
  engine::Object* last = engine::Templates::Get("Dumbbell_30")(*scene, nullptr);
  // The 0.5 stands for the halved scale, so the unscaled first model must be between 0.4 and 0.9
  // wide and the last less than 2.0.
  EXPECT_GT(0.5f * BoundsOf(first).size().x, 0.2f);
  EXPECT_LT(0.5f * BoundsOf(first).size().x, 0.45f);
  EXPECT_GT(0.5f * BoundsOf(last).size().y, 0.3f);
  EXPECT_LT(0.5f * BoundsOf(last).size().x, 1.0f);
}

}  // namespace
