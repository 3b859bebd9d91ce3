#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

std::vector<std::string> g_events;

class Probe : public engine::Component {
 public:
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  engine::Object* spawnUnder = nullptr;  // creates another probe during its first Update
  std::function<void()> onUpdate;        // runs after the Update is logged, once

 protected:
  void Awake() override { g_events.push_back(name + ".Awake"); }
  void OnEnable() override { g_events.push_back(name + ".OnEnable"); }
  void Start() override { g_events.push_back(name + ".Start"); }
  void Update() override {
    g_events.push_back(name + ".Update");
    if (spawnUnder) {
      spawnUnder->AddComponent<Probe>("late");
      spawnUnder = nullptr;
    }
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void LateUpdate() override { g_events.push_back(name + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(name + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(name + ".OnDestroy"); }
};

// Only a Start: the scene calls it in creation order, between the others' Updates, and then
// never visits it again.
class StartOnly : public engine::Component {
 public:
  explicit StartOnly(std::string n) : name(std::move(n)) {}
  std::string name;

 protected:
  void Start() override { g_events.push_back(name + ".Start"); }
  void OnEnable() override { g_events.push_back(name + ".OnEnable"); }
};

// Component types told apart only by type, for look-ups of many kinds on one object.
template <int N>
class Kind : public engine::Component {};

class SceneLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    engine::Time::Reset();
  }
  engine::Scene scene;
};

TEST_F(SceneLifecycleTest, HooksRunInEngineOrder) {
  engine::Object* o = scene.CreateObject("o");
  o->AddComponent<Probe>("a");
  o->AddComponent<Probe>("b");
  scene.Step(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                                "a.Update", "b.Start", "b.Update", "a.LateUpdate",
                                                "b.LateUpdate"}));
}

TEST_F(SceneLifecycleTest, InactiveObjectsWakeOnFirstActivation) {
  engine::Object* parent = scene.CreateObject("parent");
  engine::Object* child = scene.CreateObject("child", parent);
  parent->SetActive(false);
  child->AddComponent<Probe>("c");
  scene.Step(0.016f);
  EXPECT_TRUE(g_events.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_events.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(SceneLifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  engine::Object* o = scene.CreateObject("o");
  o->AddComponent<Probe>("a")->spawnUnder = o;
  g_events.clear();
  scene.Step(0.016f);
  // "late" woke at once but gets no Start/Update/LateUpdate in the frame it was made.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a.Update", "late.Awake", "late.OnEnable",
                                                "a.LateUpdate"}));
  g_events.clear();
  scene.Step(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update", "late.Start", "late.Update", "a.LateUpdate",
                                                "late.LateUpdate"}));
}

// What one component does to another in the middle of a frame takes effect in that frame for
// components after it in creation order, and from the next frame for those before it.
TEST_F(SceneLifecycleTest, ChangesDuringUpdateFollowCreationOrder) {
  struct Case {
    const char* name;
    // Given a, b and c (made in that order, each on its own object, all running for a frame),
    // what b does in its Update.
    std::function<void(engine::Scene&, engine::Object* a, engine::Object* c)> bDoes;
    std::vector<std::string> frame;  // the events of that frame
    std::vector<std::string> next;   // and of the one after
  };
  const Case cases[] = {
      {"disables a later one", [](engine::Scene&, engine::Object*, engine::Object* c) { c->SetActive(false); },
       {"a.Update", "b.Update", "c.OnDisable", "a.LateUpdate", "b.LateUpdate"},
       {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
      {"disables an earlier one", [](engine::Scene&, engine::Object* a, engine::Object*) { a->SetActive(false); },
       {"a.Update", "b.Update", "a.OnDisable", "c.Update", "b.LateUpdate", "c.LateUpdate"},
       {"b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}},
      {"disables and enables a later one",
       [](engine::Scene&, engine::Object*, engine::Object* c) {
         c->SetActive(false);
         c->SetActive(true);
       },
       {"a.Update", "b.Update", "c.OnDisable", "c.OnEnable", "c.Update", "a.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"},
       {"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"disables and enables an earlier one",
       [](engine::Scene&, engine::Object* a, engine::Object*) {
         a->SetActive(false);
         a->SetActive(true);
       },
       {"a.Update", "b.Update", "a.OnDisable", "a.OnEnable", "c.Update", "a.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"},
       {"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"destroys a later one", [](engine::Scene& s, engine::Object*, engine::Object* c) { s.Destroy(c); },
       {"a.Update", "b.Update", "c.OnDisable", "c.OnDestroy", "a.LateUpdate", "b.LateUpdate"},
       {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::Scene s;
    engine::Object* objects[3];
    Probe* probes[3];
    for (int i = 0; i < 3; ++i) {
      objects[i] = s.CreateObject(std::string(1, char('a' + i)));
      probes[i] = objects[i]->AddComponent<Probe>(std::string(1, char('a' + i)));
    }
    s.Step(0.016f);
    probes[1]->onUpdate = [&] { k.bDoes(s, objects[0], objects[2]); };
    g_events.clear();
    s.Step(0.016f);
    EXPECT_EQ(g_events, k.frame);
    g_events.clear();
    s.Step(0.016f);
    EXPECT_EQ(g_events, k.next);
  }
}

// A component enabled for the first time in the middle of a frame starts in that frame when it
// comes after the one that enabled it, else in the next; one without an Update of its own still
// gets its Start in creation order, once, however often it is switched off and on.
TEST_F(SceneLifecycleTest, StartComesOnceBeforeTheFirstUpdateInCreationOrder) {
  engine::Object* a = scene.CreateObject("a");
  auto* pa = a->AddComponent<Probe>("a");
  engine::Object* s = scene.CreateObject("s");
  s->AddComponent<StartOnly>("s");
  engine::Object* b = scene.CreateObject("b");
  auto* pb = b->AddComponent<Probe>("b");
  b->SetActive(false);
  engine::Object* early = scene.CreateObject("early");
  early->SetActive(false);
  early->AddComponent<Probe>("early");
  g_events.clear();
  scene.Step(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a.Update", "s.Start", "a.LateUpdate"}));

  pa->onUpdate = [&] { b->SetActive(true); };
  g_events.clear();
  scene.Step(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update", "b.OnEnable", "b.Start", "b.Update",
                                                "a.LateUpdate", "b.LateUpdate"}));

  pb->onUpdate = [&] { early->SetActive(true); };
  g_events.clear();
  scene.Step(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update", "b.Update", "early.Awake", "early.OnEnable",
                                                "early.Start", "early.Update", "a.LateUpdate", "b.LateUpdate",
                                                "early.LateUpdate"}));

  s->SetActive(false);
  s->SetActive(true);
  pa->onUpdate = [&] { b->SetActive(false); };
  g_events.clear();
  scene.Step(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update", "b.OnDisable", "early.Update", "a.LateUpdate",
                                                "early.LateUpdate"}));
  // Back on: Update again, and no second Start.
  b->SetActive(true);
  g_events.clear();
  scene.Step(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update", "b.Update", "early.Update", "a.LateUpdate",
                                                "b.LateUpdate", "early.LateUpdate"}));
}

TEST_F(SceneLifecycleTest, DestroyRunsHooksDetachesAtOnceAndNullsRefs) {
  engine::Object* holder = scene.CreateObject("holder");
  engine::Object* child = scene.CreateObject("model", holder);
  child->AddComponent<Probe>("m");
  engine::Ref<engine::Object> ref(child);
  g_events.clear();
  scene.Destroy(child);
  EXPECT_EQ(g_events, (std::vector<std::string>{"m.OnDisable", "m.OnDestroy"}));
  EXPECT_FALSE(ref);
  // Gone from the parent at once, so a replacement attached in the same frame is the only child.
  EXPECT_EQ(holder->childCount(), 0u);
  scene.Step(0.016f);
  EXPECT_EQ(scene.Find("model"), nullptr);
}

// Look-ups are asked every frame of the same objects: an answer must follow the components
// added since (a type not there before, a later one of a base type asked for), and hold for
// every type asked of one object, however many.
TEST_F(SceneLifecycleTest, GetComponentFollowsTheComponentsAddedSinceAnEarlierAnswer) {
  engine::Object* o = scene.CreateObject("o");
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(o->GetComponent<engine::Component>(), nullptr);
  auto* first = o->AddComponent<Probe>("first");
  EXPECT_EQ(o->GetComponent<Probe>(), first);
  EXPECT_EQ(o->GetComponent<engine::Component>(), first);
  EXPECT_EQ(o->GetComponent<StartOnly>(), nullptr);
  auto* start = o->AddComponent<StartOnly>("s");
  o->AddComponent<Probe>("second");
  EXPECT_EQ(o->GetComponent<StartOnly>(), start);
  EXPECT_EQ(o->GetComponent<Probe>(), first);  // the first of its type, as before
  EXPECT_EQ(o->GetComponent<engine::Component>(), first);

  const std::vector<engine::Component*> kinds{
      o->AddComponent<Kind<0>>(), o->AddComponent<Kind<1>>(), o->AddComponent<Kind<2>>(),
      o->AddComponent<Kind<3>>(), o->AddComponent<Kind<4>>(), o->AddComponent<Kind<5>>(),
      o->AddComponent<Kind<6>>(), o->AddComponent<Kind<7>>(), o->AddComponent<Kind<8>>(),
      o->AddComponent<Kind<9>>(), o->AddComponent<Kind<10>>()};
  for (int round = 0; round < 2; ++round) {
    const std::vector<engine::Component*> found{
        o->GetComponent<Kind<0>>(), o->GetComponent<Kind<1>>(), o->GetComponent<Kind<2>>(),
        o->GetComponent<Kind<3>>(), o->GetComponent<Kind<4>>(), o->GetComponent<Kind<5>>(),
        o->GetComponent<Kind<6>>(), o->GetComponent<Kind<7>>(), o->GetComponent<Kind<8>>(),
        o->GetComponent<Kind<9>>(), o->GetComponent<Kind<10>>()};
    EXPECT_EQ(found, kinds) << "round " << round;
    EXPECT_EQ(o->GetComponent<StartOnly>(), start) << "round " << round;
  }
  // Another object's answers are its own.
  engine::Object* other = scene.CreateObject("other");
  EXPECT_EQ(other->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(other->GetComponent<Kind<3>>(), nullptr);
}

TEST_F(SceneLifecycleTest, SetParentKeepsWorldPlacement) {
  engine::Object* a = scene.CreateObject("a");
  a->transform.localPosition = {1, 2, 3};
  a->transform.localScale = glm::vec3(2.0f);
  engine::Object* b = scene.CreateObject("b");
  b->transform.localPosition = {5, 0, 0};
  b->SetParent(a, true);
  EXPECT_NEAR(b->transform.position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(b->transform.lossyScale().x, 1.0f, 1e-5f);
  EXPECT_NEAR(b->transform.localScale.x, 0.5f, 1e-5f);
  b->SetParent(nullptr, false);
  EXPECT_EQ(b->parent(), nullptr);
}

}  // namespace
