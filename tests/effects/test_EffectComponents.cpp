// The self-driving effect components: each run through its life on a fresh scene.
#include <gtest/gtest.h>

#include "components/effects/AutoDespawnObject.h"
#include "components/effects/BodyPush.h"
#include "components/effects/CFX_Component.h"
#include "components/effects/DontDestroy.h"
#include "components/effects/FlipMesh.h"
#include "components/effects/GlowObject.h"
#include "components/effects/ObjectPool.h"
#include "components/effects/ParticleToTarget.h"
#include "components/effects/RagdollController.h"
#include "components/effects/Rotate.h"
#include "components/effects/SkinnedMesh.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "events/EventsFixture.h"

namespace {

// Every test here starts from random seed 1, so a particle burst plays out the same on each run.
// Pointer input is reset both before and after a test, because a press left held would otherwise
// carry over into the next one.
class EffectsTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    engine::Random::Seed(1);
    engine::Input::Reset();
  }
  void TearDown() override {
    engine::Input::Reset();
    EventsFixture::TearDown();
  }
  // An inactive object, so components can be configured before they wake.
  engine::Object* Make(const char* name, engine::Object* parent = nullptr) {
    // The caller has to activate the object once its fields are set. Children created under it
    // stay asleep until then too, which the ragdoll test uses to fill in a whole figure first.
    engine::Object* o = scene->CreateObject(name, parent);
    o->SetActive(false);
    return o;
  }
};

// Follows one glow up to its colour and back down. The component being disabled is the sign that a
// fade has finished, so the waits poll enabled() rather than count frames.
TEST_F(EffectsTest, TheGlowFadesToItsColourAndThenSwitchesItselfOff) {
  engine::Object* o = Make("Lamp");
  auto* mesh = o->AddComponent<engine::MeshRenderer>(engine::Primitive::Sphere, glm::vec4(0.2f, 0.2f, 0.2f, 1));
  auto* glow = o->AddComponent<GlowObject>();
  glow->GlowColor = {1, 0, 0, 1};
  o->SetActive(true);
  Frames(2);
  // An assertion rather than an expectation, because the first material is indexed further down.
  ASSERT_EQ(glow->_materials.size(), 1u);
  EXPECT_GT(glow->currentColor().r, 0.0f);
  EXPECT_LT(glow->currentColor().r, 1.0f);
  EXPECT_TRUE(glow->enabled());
  FramesUntil([&] { return !glow->enabled(); }, 600);
  EXPECT_FALSE(glow->enabled());
  // Compared exactly: the fade has to end on the target colour itself, not merely close to it.
  EXPECT_EQ(glow->currentColor(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(glow->_materials[0]->GetColor(MaterialColors::kGlowColor), glm::vec4(1, 0, 0, 1));
  // Red would be 0.2 + 1 = 1.2 and is held at 1. Green gets no glow and stays at 0.2.
  EXPECT_FLOAT_EQ(mesh->color.r, 1.0f);  // the base plus the glow
  EXPECT_FLOAT_EQ(mesh->color.g, 0.2f);

  // Setting a new target must enable the component again. If it did not, the wait below would end
  // at once and red would still read 1. A zero glow brings back the base 0.2.
  glow->SetTargetColor(glm::vec4(0.0f));
  FramesUntil([&] { return !glow->enabled(); }, 600);
  EXPECT_FLOAT_EQ(mesh->color.r, 0.2f);
}

TEST_F(EffectsTest, ParticlesPulledAtFullSpeedArriveInOneFrameAndTheObjectGoes) {
  engine::Object* target = scene->CreateObject("Coin");
  target->transform.localPosition = {5, 3, 0};
  engine::Object* o = Make("Burst");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->burstCount = 12;
  auto* pull = o->AddComponent<ParticleToTarget>();
  pull->Target = target;
  pull->Number = 12;
  pull->Delay = 0;
  pull->Speed = 1.5f;
  o->SetActive(true);
  // The burst exists as soon as the object is activated, before any frame has run.
  EXPECT_EQ(ps->particleCount(), 12);
  Frames(1);
  // All 12 particles arrive in this one frame. The count thereby reaches Number, and that switches
  // the object off.
  EXPECT_EQ(pull->count, 12);
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(EffectsTest, NothingIsPulledDuringTheDelay) {
  engine::Object* target = scene->CreateObject("Coin");
  target->transform.localPosition = {5, 3, 0};
  engine::Object* o = Make("Burst");
  o->AddComponent<ParticleSystem>();
  auto* pull = o->AddComponent<ParticleToTarget>();
  pull->Target = target;
  pull->Number = 30;
  pull->Delay = 0.5f;
  pull->Speed = 1.0f;
  o->SetActive(true);
  // 27 frames at 60 per second stop just short of the 0.5 s delay. The wait below allows 10 more,
  // up to about 0.62 s, so both a pull that starts early and one that starts late fail.
  Frames(27);  // 0.45 s
  EXPECT_EQ(pull->count, 0);
  EXPECT_TRUE(o->activeSelf());
  FramesUntil([&] { return !o->activeSelf(); }, 10);
  EXPECT_FALSE(o->activeSelf());
  // The small tolerance covers rounding, since the time is a sum of many 1/60 s steps.
  EXPECT_GE(engine::Time::time(), 0.5 - 1e-6);
}

TEST_F(EffectsTest, SlowParticlesCloseInAndCountOnlyTheArrived) {
  engine::Object* target = scene->CreateObject("Coin");
  target->transform.localPosition = {2, 0, 0};
  engine::Object* o = Make("Burst");
  // A lifetime far beyond the two seconds waited below, so particles leave by arriving and not by
  // expiring.
  o->AddComponent<ParticleSystem>()->startLifetime = 100;
  auto* pull = o->AddComponent<ParticleToTarget>();
  pull->Target = target;
  pull->Number = 10;
  pull->Delay = 0;
  pull->Speed = 0.2f;
  o->SetActive(true);
  Frames(2);
  EXPECT_LT(pull->count, 10);
  EXPECT_TRUE(o->activeSelf());
  FramesUntil([&] { return !o->activeSelf(); }, 120);
  EXPECT_FALSE(o->activeSelf());
  // Switching the object on again must clear the old count. A count still at 10 would look like a
  // finished pull.
  o->SetActive(true);  // enabled again: a new burst
  EXPECT_TRUE(pull->enabled());
  EXPECT_EQ(pull->count, 0);
}

TEST_F(EffectsTest, WithoutAParticleSystemThePullSwitchesItselfOff) {
  engine::Object* o = Make("Empty");
  auto* pull = o->AddComponent<ParticleToTarget>();
  // No frame runs in this test, so the component has to notice the absent particle system during
  // activation.
  o->SetActive(true);
  EXPECT_FALSE(pull->enabled());
}

// Serves as the pool's prefab function and is also called directly for a text that belongs to no
// pool. Preset 0 is white and preset 1 is red.
engine::Object* BuildFloatingText(engine::Scene& s, engine::Object* parent) {
  engine::Object* o = s.CreateObject("Float", parent);
  auto* t = o->AddComponent<engine::Text>();
  auto* d = o->AddComponent<AutoDespawnObject>();
  d->TextMesh = t;
  d->ColorPreset = {{1, 1, 1, 1}, {1, 0, 0, 1}};
  return o;
}

TEST_F(EffectsTest, AFloatingTextGoesBackToItsPoolAfterItsTime) {
  engine::Object* poolObject = scene->CreateObject("Pool");
  auto* pool = poolObject->AddComponent<ObjectPool>();
  pool->prefab = BuildFloatingText;
  engine::Object* layer = scene->CreateObject("Layer");
  engine::Object* text = pool->Spawn(layer);
  ASSERT_NE(text, nullptr);
  auto* despawn = text->GetComponent<AutoDespawnObject>();
  despawn->TextShow("+5", 1, 0.5f);
  EXPECT_EQ(despawn->TextMesh->text, "+5");
  EXPECT_EQ(despawn->TextMesh->color, glm::vec4(1, 0, 0, 1));
  Frames(20);
  // 20 frames have passed, so the first 0.5 s would end at frame 30. The new time counts from here
  // and ends near frame 50: the text is still up at frame 45 and gone by frame 55.
  despawn->SetDespawnTime(0.5f);  // a new time replaces the pending one
  Frames(25);
  EXPECT_TRUE(text->activeSelf());
  Frames(10);
  EXPECT_FALSE(text->activeSelf());
  // The text was spawned under the layer, so returning it must also move it back under the pool's
  // object.
  EXPECT_EQ(text->parent(), poolObject);
  EXPECT_EQ(pool->pooledCount(), 1);
  EXPECT_EQ(pool->Spawn(layer), text);  // reused
}

TEST_F(EffectsTest, AFloatingTextFromNoPoolIsDestroyedWithAnError) {
  engine::Object* text = BuildFloatingText(*scene, nullptr);
  // The reference turns false once the object is destroyed, so the check below never touches the
  // dead pointer.
  engine::Ref<engine::Object> ref(text);
  engine::Log::Take();
  // Only presets 0 and 1 exist. The bad index is logged, yet the despawn time still takes effect:
  // 0.1 s is 6 frames, inside the 10 run below.
  text->GetComponent<AutoDespawnObject>()->TextShow("hi", 7, 0.1f);  // no preset 7
  EXPECT_TRUE(engine::Log::Contains("no colour preset 7"));
  Frames(10);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(engine::Log::Contains("Object 'Float' wasn't spawned from a pool. Destroying it instead."));
}

// Bodies are gathered when the figure wakes, so mainBody has to be filled before that. The hips
// are listed there and stay out of the gathered set. The leg is gathered although its object is
// inactive, which leaves two bodies, arm and leg.
TEST_F(EffectsTest, TheRagdollSwitchesItsBodiesButNotTheMainOnes) {
  engine::Object* figure = Make("Figure");
  auto* main = scene->CreateObject("Hips", figure)->AddComponent<RigidBody>();
  engine::Object* armObject = scene->CreateObject("Arm", figure);
  armObject->transform.localPosition = {1, 3, 0};
  auto* arm = armObject->AddComponent<RigidBody>();
  engine::Object* hidden = scene->CreateObject("Leg", figure);
  hidden->SetActive(false);
  auto* leg = hidden->AddComponent<RigidBody>();
  auto* ragdoll = figure->AddComponent<RagdollController>();
  ragdoll->mainBody.emplace_back(main);
  ragdoll->myBody = arm;
  figure->SetActive(true);
  ASSERT_EQ(ragdoll->bodies.size(), 2u);
  EXPECT_TRUE(arm->isKinematic);
  EXPECT_TRUE(leg->isKinematic);
  EXPECT_FALSE(main->isKinematic);
  EXPECT_EQ(arm->constraints, RigidbodyConstraints::FreezePositionZ);
  EXPECT_FLOAT_EQ(arm->mass, 0.5f);

  Frames(10);
  EXPECT_EQ(armObject->transform.localPosition, glm::vec3(1, 3, 0));  // kinematic: stays
  ragdoll->ToggleRagdoll(true);
  // The impulse points purely along z, so any z movement afterwards would show that the position
  // freeze is not applied.
  arm->AddForce({0, 0, 50}, ForceMode::Impulse);
  Frames(10);
  EXPECT_LT(armObject->transform.localPosition.y, 3.0f);  // falls
  EXPECT_FLOAT_EQ(armObject->transform.localPosition.z, 0.0f);  // z frozen
  ragdoll->ToggleRagdoll(false);
  // ResetBody puts the arm back where it stood at the start. The ragdoll is switched off first, so
  // the bodies are kinematic again and gravity does not pull them away.
  ragdoll->ResetBody();
  EXPECT_EQ(armObject->transform.localPosition, glm::vec3(1, 3, 0));
  // This moves myBody, here the arm, and the position is given in world space.
  ragdoll->SetBodyPosition({4, 4, 0});
  EXPECT_EQ(armObject->transform.position(), glm::vec3(4, 4, 0));
}

TEST_F(EffectsTest, APressPushesTheBody) {
  engine::Object* ball = scene->CreateObject("Ball");
  ball->transform.localPosition = {0, 0, 0};
  auto* body = ball->AddComponent<RigidBody>();
  // With gravity off, the push is the only thing that can change the velocity, so it can be
  // compared exactly with zero before the press.
  body->useGravity = false;
  auto* push = ball->AddComponent<BodyPush>();
  push->Body = body;
  push->Force = {0, 600, 0};
  Frames(5);
  EXPECT_EQ(body->velocity, glm::vec3(0.0f));
  engine::Input::PointerPressed({10, 10});
  Frames(2);  // pushed in the frame of the press, moving from the next one
  EXPECT_GT(body->velocity.y, 0.0f);
  const float after = body->velocity.y;
  Frames(3);  // held, not pressed again: no more push
  EXPECT_FLOAT_EQ(body->velocity.y, after);
}

struct RotateCase {
  const char* name;
  Rotate::Loop loop;
  float from, to;
  float after;     // seconds
  float expected;  // degrees
};
class RotateLoops : public EffectsTest, public ::testing::WithParamInterface<RotateCase> {};
// The angle must equal the start value right after activation, before the tween has advanced. The
// one degree of tolerance is less than a single frame's turn, 1.5 degrees at 90 degrees per
// second, so being one frame off fails.
TEST_P(RotateLoops, TheAngleFollowsTheLoopType) {
  const RotateCase& c = GetParam();
  engine::Object* o = Make("Spinner");
  auto* r = o->AddComponent<Rotate>();
  r->duration = 1.0f;
  r->from = c.from;
  r->to = c.to;
  r->loopType = c.loop;
  o->SetActive(true);
  EXPECT_FLOAT_EQ(r->angle(), c.from);
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose a
  // frame to truncation.
  Frames(int(c.after * 60.0f + 0.5f));
  EXPECT_NEAR(r->angle(), c.expected, 1.0f);
}
// The turn is linear over one second. Incremental for 2.5 s gives 2.5 * 90 = 225. Restart keeps
// only the last half loop, 45. Yoyo at 1.5 s is halfway back, also 45. The last case gives 10 +
// 360 / 2 = 190.
INSTANTIATE_TEST_SUITE_P(Cases, RotateLoops,
                         ::testing::Values(RotateCase{"IncrementalGoesOn", Rotate::Loop::Incremental, 0, 90, 2.5f, 225},
                                           RotateCase{"RestartStartsAgain", Rotate::Loop::Restart, 0, 90, 2.5f, 45},
                                           RotateCase{"YoyoComesBack", Rotate::Loop::Yoyo, 0, 90, 1.5f, 45},
                                           RotateCase{"HalfTurn", Rotate::Loop::Incremental, 10, 370, 0.5f, 190}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, TheRotationTweenDiesWithItsObject) {
  engine::Object* o = Make("Spinner");
  o->AddComponent<Rotate>();
  o->SetActive(true);
  EXPECT_TRUE(scene->tweens().IsTweening(o));
  scene->Destroy(o);
  Frames(2);
  // Counts the tweens of the whole scene, so one left running for the destroyed object would show
  // up.
  EXPECT_EQ(scene->tweens().Count(), 0u);
}

TEST_F(EffectsTest, FlippingReversesEveryFaceAndRefusesBrokenLists) {
  engine::Object* o = scene->CreateObject("Body");
  auto* mesh = o->AddComponent<SkinnedMeshRenderer>();
  mesh->triangles = {0, 1, 2, 2, 3, 0};
  auto* flip = o->AddComponent<FlipMesh>();
  EXPECT_TRUE(flip->FlipMeshContext());
  // The whole index list is reversed, which turns the winding of each triangle and also swaps the
  // order of the triangles. A second flip therefore restores the original list exactly.
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 3, 2, 2, 1, 0}));
  EXPECT_TRUE(flip->FlipMeshContext());
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  // Four indices do not form whole triangles. The flip must refuse and leave the list as it was.
  mesh->triangles = {0, 1, 2, 3};
  EXPECT_FALSE(flip->FlipMeshContext());
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 3}));
  engine::Object* bare = scene->CreateObject("Bare");
  EXPECT_FALSE(bare->AddComponent<FlipMesh>()->FlipMeshContext());
}

// DontDestroy marks its object at once. DontDestroyObject decides one frame after its first: a
// holder with a child is kept, an empty one is destroyed.
TEST_F(EffectsTest, KeptObjectsSurviveSceneChangesAndEmptyHoldersGo) {
  engine::Object* kept = scene->CreateObject("Music");
  kept->AddComponent<DontDestroy>();
  EXPECT_TRUE(kept->dontDestroyOnLoad);

  engine::Object* holder = scene->CreateObject("Holder");
  holder->AddComponent<DontDestroyObject>();
  scene->CreateObject("Child", holder);
  engine::Object* empty = scene->CreateObject("Empty");
  empty->AddComponent<DontDestroyObject>();
  engine::Ref<engine::Object> emptyRef(empty);
  Frames(1);  // first frame
  EXPECT_TRUE(emptyRef);
  EXPECT_FALSE(holder->dontDestroyOnLoad);
  Frames(1);  // one frame after it
  EXPECT_FALSE(emptyRef);
  EXPECT_TRUE(holder->dontDestroyOnLoad);
}

TEST_F(EffectsTest, AnEffectCountsItsLifetimeThenHidesItself) {
  engine::Object* fx = Make("Sparkle");
  engine::Object* part = scene->CreateObject("Sparks", fx);
  auto* ps = part->AddComponent<ParticleSystem>();
  ps->duration = 0.5f;
  ps->startLifetime = 0.5f;
  auto* cfx = fx->AddComponent<CFX_Component>();
  int hidden = 0;
  cfx->onHidden = [&] { ++hidden; };
  // Play itself activates the object, which Make left inactive. The flag asks for it to be hidden
  // when the lifetime is over.
  cfx->Play(true);
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_FLOAT_EQ(cfx->mCustomLifeTime, 1.0f);  // the system's duration + lifetime
  EXPECT_GT(ps->particleCount(), 0);
  // The lifetime of 1 s is 60 frames, so the effect is still shown at 55 and hidden by 65.
  Frames(55);
  EXPECT_TRUE(fx->activeSelf());
  Frames(10);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(ps->particleCount(), 0);

  cfx->Play(true, 0.25f);  // a custom lifetime
  // 0.25 s is 15 frames, so 16 are enough. The calculated lifetime of 1 s would still show the
  // effect here.
  Frames(16);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_EQ(hidden, 2);
  cfx->Play(false);  // no auto-deactivation: it stays
  // Two seconds, twice the effect's own lifetime, so an automatic hide would have happened by now.
  Frames(120);
  EXPECT_TRUE(fx->activeSelf());
  // The order set on the effect has to reach the particle system on its child object.
  cfx->SetSortingOrder(7);
  EXPECT_EQ(ps->sortingOrder, 7);
}

}  // namespace
