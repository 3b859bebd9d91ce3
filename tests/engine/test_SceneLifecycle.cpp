#include <gtest/gtest.h>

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
  }
  void LateUpdate() override { g_events.push_back(name + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(name + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(name + ".OnDestroy"); }
};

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
