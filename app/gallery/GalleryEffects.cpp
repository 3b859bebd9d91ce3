// The Effects page: a small world under the camera with every effect component, and the buttons
// that drive them. The world is shown only with this page (a push on tap would fire anywhere).
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "app/gallery/GalleryKit.h"
#include "components/effects/AutoDespawnObject.h"
#include "components/effects/BodyPush.h"
#include "components/effects/CFX_Component.h"
#include "components/effects/DontDestroy.h"
#include "components/effects/FlipMesh.h"
#include "components/effects/GlowObject.h"
#include "components/effects/ObjectPool.h"
#include "components/effects/OcclusionCulledRenderer.h"
#include "components/effects/OcclusionCuller.h"
#include "components/effects/ParticleToTarget.h"
#include "components/effects/RagdollController.h"
#include "components/effects/Randomize.h"
#include "components/effects/Rotate.h"
#include "components/effects/SkinnedMesh.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"

namespace gallery {
namespace {

// The object is created in the parent's own scene, so the parent has to belong to one already.
// Position and scale are local to that parent. The object is returned so that callers can chain
// AddComponent onto it, as the ragdoll parts do.
engine::Object* Mesh(engine::Object* parent, const std::string& name, engine::Primitive shape, glm::vec4 color,
                     glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f)) {
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->transform.localPosition = at;
  o->transform.localScale = scale;
  o->AddComponent<engine::MeshRenderer>(shape, color);
  return o;
}

// Configured objects are built inactive and switched on once set, as a scene file delivers them.
engine::Object* Configured(engine::Object* parent, const std::string& name, glm::vec3 at) {
  // Switching the object on again is left to the caller, after its components are set. Burst and
  // Sparkle are left off by the page builder and wait for their buttons.
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->SetActive(false);
  o->transform.localPosition = at;
  return o;
}

// Serves as the prefab function of the floating text pool. The three presets go with the Range(0,
// 3) colour roll in the "Floating text" button, so change both together.
engine::Object* FloatingTextTemplate(engine::Scene&, engine::Object* parent) {
  engine::Text* t = UiStyle::Label(parent, "FloatingText", "", UiStyle::Center(0, 0, 300, 90), 64, UiStyle::kWhite);
  t->outlineColor = UiStyle::kInk;
  auto* d = t->object()->AddComponent<AutoDespawnObject>();
  d->TextMesh = t;
  d->ColorPreset = {UiStyle::kSun, UiStyle::kGreen, UiStyle::kPink};
  return t->object();
}

}  // namespace

// Builds the world objects first, then the buttons and the readout that act on them. The callbacks
// run long after this function returns, so they capture engine::Ref handles and test them before
// use instead of holding raw pointers.
void BuildEffectsPage(engine::Object* page, Context& ctx) {
  engine::Scene& scene = *ctx.scene;
  engine::Object* world = scene.CreateObject("GalleryWorld");
  // The world is not a child of the page, so hiding the page does not hide it. It is handed back
  // through ctx so that the scene builder can switch it together with this page.
  ctx.world = world;
  Mesh(world, "Floor", engine::Primitive::Plane, UiStyle::Hex(0x8BC34A), {0, 0, 0}, {3, 1, 3});

  // Endless rotation.
  engine::Object* spinner = Configured(world, "Spinner", {-3.2f, 3.6f, 0});
  spinner->AddComponent<engine::MeshRenderer>(engine::Primitive::Cube, UiStyle::kOrange);
  spinner->AddComponent<Rotate>()->duration = 3.0f;
  spinner->SetActive(true);

  // Glow fader on a sphere.
  engine::Object* lamp = Configured(world, "GlowLamp", {0, 3.6f, 0});
  Mesh(lamp, "Bulb", engine::Primitive::Sphere, UiStyle::Hex(0x5C6BC0), {0, 0, 0}, glm::vec3(1.3f));
  auto* glow = lamp->AddComponent<GlowObject>();
  // The alpha has to stay above zero: the "Glow on/off" button reads the target's alpha to tell
  // whether the glow is on.
  glow->GlowColor = {1.0f, 0.55f, 0.0f, 0.8f};
  glow->LerpFactor = 3.0f;
  lamp->SetActive(true);
  engine::Ref<GlowObject> glowRef(glow);

  // Particles that fly to a coin.
  engine::Object* coin = Mesh(world, "Coin", engine::Primitive::Cylinder, UiStyle::kSun, {3.2f, 4.4f, 0}, {0.5f, 0.08f, 0.5f});
  // A quarter turn about x tips the thin cylinder's axis from y to z, so its flat face looks
  // towards the camera, which starts on the +z side.
  coin->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  engine::Object* burst = Configured(world, "Burst", {3.2f, 1.2f, 0});
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->burstCount = 40;
  ps->startSpeed = 3.0f;
  // The long lifetime keeps the particles alive well past the 0.6 pull delay. The burst count and
  // the pull's Number are both 40 and should change together.
  ps->startLifetime = 30.0f;
  ps->drag = 3.0f;
  auto* pull = burst->AddComponent<ParticleToTarget>();
  pull->Target = coin;
  pull->Number = 40;
  pull->Delay = 0.6f;
  pull->Speed = 0.08f;
  engine::Ref<engine::Object> burstRef(burst);

  // A ragdoll: a stack of blocks that holds still until let go.
  engine::Object* figure = Configured(world, "Ragdoll", {-3.2f, 0, 2.0f});
  // The hips are 0.8 high and centred at 0.4, so they stand exactly on the floor at y = 0. Being
  // kinematic, they are not moved by forces.
  auto* hips = Mesh(figure, "Hips", engine::Primitive::Cube, UiStyle::kPurple, {0, 0.4f, 0}, {0.8f, 0.8f, 0.8f})
                   ->AddComponent<RigidBody>();
  hips->isKinematic = true;
  for (int i = 0; i < 3; ++i) {
    // The centres are at y = 1.2, 1.95 and 2.7. With 0.6 blocks that leaves a gap of 0.15 between
    // parts, and each part sits 0.15 further along x. The "Ragdoll on/off" button repeats this
    // formula to rebuild the stack, so keep the two the same.
    auto* part = Mesh(figure, "Part" + std::to_string(i), engine::Primitive::Cube, UiStyle::kPink,
                      {0.15f * float(i), 1.2f + 0.75f * float(i), 0}, glm::vec3(0.6f))
                     ->AddComponent<RigidBody>();
    part->bounce = 0.4f;
  }
  auto* ragdoll = figure->AddComponent<RagdollController>();
  ragdoll->mainBody.emplace_back(hips);
  // The topmost block, which the button pushes. The lookup result is used without a check, so the
  // name must match the last one made in the loop above.
  ragdoll->myBody = figure->FindChild("Part2")->GetComponent<RigidBody>();
  figure->SetActive(true);
  engine::Ref<RagdollController> ragdollRef(ragdoll);

  // A ball pushed up on every press.
  engine::Object* ballObject = Mesh(world, "PushBall", engine::Primitive::Sphere, UiStyle::kSky, {2.0f, 0.5f, 3.0f}, glm::vec3(0.8f));
  auto* ball = ballObject->AddComponent<RigidBody>();
  // Half of the ball's 0.8 scale, so the ball rests with its underside on the floor rather than
  // its centre. It starts at 0.5 and drops the last 0.1.
  ball->floorY = 0.4f;
  ball->bounce = 0.5f;
  auto* push = ballObject->AddComponent<BodyPush>();
  push->Body = ball;
  push->Force = {0, 420, 0};

  // Posts culled against the view: pan the camera to see them switched off and on.
  engine::Object* cullerObject = Configured(world, "Culler", {0, 0, 0});
  // The culler is live before the first post is switched on. No reference to it is kept here; the
  // readout finds it through OcclusionCuller::Existing().
  cullerObject->AddComponent<OcclusionCuller>();
  cullerObject->SetActive(true);
  for (int i = 0; i < 5; ++i) {
    // Posts 1 to 5 stand at x = -16, -8, 0, 8 and 16. A pole 2 high centred at y = 1 reaches down
    // to the floor.
    engine::Object* post = Configured(world, "Post" + std::to_string(i + 1), {-16.0f + 8.0f * float(i), 1.0f, -4.0f});
    Mesh(post, "Pole", engine::Primitive::Cube, UiStyle::Hex(0xFFFFFF), {0, 0, 0}, {0.6f, 2.0f, 0.6f});
    Mesh(post, "Cap", engine::Primitive::Sphere, UiStyle::kPink, {0, 1.3f, 0}, glm::vec3(0.8f));
    // The post itself has no renderer, only its Pole and Cap children do, hence the Children
    // scheme. It is set before the post is switched on.
    post->AddComponent<OcclusionCulledRenderer>()->scheme = RendererCachingScheme::Children;
    post->SetActive(true);
  }

  // A mesh whose faces can be turned the other way, and a holder kept across scene changes.
  engine::Object* meshObject = Configured(world, "FlipTarget", {0, 0, 0});
  auto* skinned = meshObject->AddComponent<SkinnedMeshRenderer>();
  skinned->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Two triangles share the diagonal 0-2 and make up a unit square.
  skinned->triangles = {0, 1, 2, 2, 3, 0};
  auto* flip = meshObject->AddComponent<FlipMesh>();
  meshObject->SetActive(true);
  engine::Ref<SkinnedMeshRenderer> skinnedRef(skinned);
  engine::Ref<FlipMesh> flipRef(flip);
  // Both kept objects are created without a parent, outside the world, so switching pages does not
  // deactivate them.
  engine::Object* kept = scene.CreateObject("KeptAcrossScenes");
  kept->AddComponent<DontDestroy>();
  engine::Object* holder = scene.CreateObject("KeptHolder");
  scene.CreateObject("Child", holder);
  holder->AddComponent<DontDestroyObject>();
  engine::Ref<engine::Object> keptRef(kept), holderRef(holder);

  // An effect with a lifetime: a sparkle that hides itself.
  engine::Object* sparkle = Configured(world, "Sparkle", {0, 1.6f, 2.2f});
  engine::Object* sparks = scene.CreateObject("Sparks", sparkle);
  auto* sparkSystem = sparks->AddComponent<ParticleSystem>();
  sparkSystem->burstCount = 60;
  sparkSystem->startSpeed = 4.0f;
  sparkSystem->startLifetime = 0.8f;
  // Emission of 0.4 s plus a spark lifetime of 0.8 s gives the 1.2 s named on the button.
  sparkSystem->duration = 0.4f;
  sparkSystem->startSize = 0.1f;
  sparkSystem->startColor = UiStyle::kPink;
  auto* cfx = sparkle->AddComponent<CFX_Component>();
  engine::Ref<CFX_Component> cfxRef(cfx);

  // Floating texts from a pool, over the world.
  engine::Object* floating = UiStyle::Rect(page, "FloatingTexts", UiStyle::Anchored({0.5f, 1.0f}, 0, -420, 900, 300));
  engine::Object* poolObject = page->scene()->CreateObject("FloatingTextPool", floating);
  auto* pool = poolObject->AddComponent<ObjectPool>();
  pool->prefab = FloatingTextTemplate;
  engine::Ref<ObjectPool> poolRef(pool);
  engine::Ref<engine::Object> floatingRef(floating);

  // The buttons, in the lower part of the screen; the world shows above them.
  engine::Image* panel = UiStyle::Card(page, "EffectsCard", UiStyle::Anchored({0.5f, 0.0f}, 0, 20, 1040, 700));
  engine::Object* card = panel->object();
  // Rows are 96 + 20 = 116 apart, starting at -24, -140 and -256. The third ends at -352, just
  // above the readout at -380; a fourth row would run into it.
  const auto cell = [](int c, int r) { return Cell(c, r, 3, -24, 96); };
  PressButton(card, "GlowToggle", "Glow on/off", cell(0, 0), UiStyle::kSun, [glowRef] {
    if (!glowRef) return;
    // Tests the target colour rather than the one currently shown, so a press in the middle of a
    // fade turns it round.
    const bool on = glowRef->targetColor().a > 0;
    glowRef->SetTargetColor(on ? glm::vec4(0.0f) : glowRef->GlowColor);
  }, 34);
  PressButton(card, "BurstButton", "Particles to coin", cell(1, 0), UiStyle::kOrange, [burstRef] {
    if (!burstRef) return;
    // Switching off first matters when the burst is already active, as activating it again would
    // change nothing. On the first press it is still off and only the next line has an effect.
    burstRef->SetActive(false);
    burstRef->SetActive(true);  // enabled again: a new burst
  }, 34);
  PressButton(card, "RagdollButton", "Ragdoll on/off", cell(2, 0), UiStyle::kPurple, [ragdollRef] {
    if (!ragdollRef) return;
    if (ragdollRef->isRagdoll) {
      ragdollRef->ToggleRagdoll(false);
      ragdollRef->ResetBody();
      float i = 0;  // stand the stack up again
      for (auto& b : ragdollRef->bodies) {
        // Same formula as in the builder: entry 2 returns to {0.3, 2.7, 0}. The list must hold the
        // parts in build order, and the counter advances for an empty entry too, so later parts
        // keep their own places.
        if (b) b->transform().localPosition = {0.15f * i, 1.2f + 0.75f * i, 0};
        i += 1;
      }
    } else {
      ragdollRef->ToggleRagdoll(true);
      // The bodies are let go first, then the top block is pushed towards +x, the side the stack
      // already leans to.
      if (RigidBody* top = ragdollRef->myBody.get()) top->AddForce({2.5f, 0, 0}, ForceMode::Impulse);
    }
  }, 34);
  PressButton(card, "PanLeft", "Pan camera <", cell(0, 1), UiStyle::kSky, [] {
    // The camera is looked up on each press, so nothing is captured. One step of 4 is half the
    // distance between posts, and the panning has no limit.
    if (engine::Camera* c = engine::Camera::main()) c->transform().localPosition.x -= 4.0f;
  }, 34);
  PressButton(card, "PanRight", "Pan camera >", cell(1, 1), UiStyle::kSky, [] {
    if (engine::Camera* c = engine::Camera::main()) c->transform().localPosition.x += 4.0f;
  }, 34);
  PressButton(card, "SparkleButton", "Sparkle (1.2 s)", cell(2, 1), UiStyle::kPink, [cfxRef] {
    if (cfxRef) cfxRef->Play(true);
  }, 34);
  PressButton(card, "FloatText", "Floating text", cell(0, 2), UiStyle::kGreen, [poolRef, floatingRef] {
    if (!poolRef || !floatingRef) return;
    engine::Object* o = poolRef->Spawn(floatingRef.get());
    if (!o) return;
    auto* rt = o->GetComponent<engine::RectTransform>();
    // The start height of -60 must equal the tween's value at p = 0, or the text would jump on its
    // first step.
    rt->anchoredPosition = {engine::Random::Range(-300.0f, 300.0f), -60.0f};
    const int colour = engine::Random::Range(0, 3);
    std::string text = "+";  // (built up: g++ 12 misreads "+" + string at -O3 as an overlap)
    text += std::to_string(engine::Random::Range(1, 100));
    o->GetComponent<AutoDespawnObject>()->TextShow(text, colour, 1.2f);
    // Rises while it lives.
    engine::Ref<engine::RectTransform> rise(rt);
    // Drops any tween still running for this object, so that an earlier rise cannot fight the new
    // one over the height.
    o->scene()->tweens().Kill(o);
    o->scene()->tweens().To(o, 1.2f, [rise](float p) {
      // Runs from -60 to 140, passing 40 halfway. Only y is written, which keeps the random x. The
      // tween's 1.2 matches the time given to TextShow.
      if (rise) rise->anchoredPosition.y = -60.0f + 200.0f * p;
    });
  }, 34);
  PressButton(card, "FlipButton", "Flip mesh faces", cell(1, 2), UiStyle::kInkSoft, [flipRef] {
    if (flipRef) flipRef->FlipMeshContext();
  }, 34);
  // Shared because the button writes the counts and the readout reads them after this function has
  // returned. They start at zero and add up over presses.
  auto rolls = std::make_shared<std::array<int, 4>>();
  PressButton(card, "RollButton", "Roll 100 (0,2,0,1)", cell(2, 2), UiStyle::kSkyDeep, [rolls] {
    const std::vector<float> weights{0, 2, 0, 1};
    // The returned index goes straight into a four-element array, so the weights must not
    // outnumber its entries. With weights 0, 2, 0, 1, a draw in proportion gives about 67 for
    // index 1 and 33 for index 3.
    for (int i = 0; i < 100; ++i) ++(*rolls)[std::size_t(Randomize::GetRandomIndexOfChances(weights))];
  }, 34);

  AddReadout(card, "EffectsText", UiStyle::Anchored({0.5f, 1.0f}, 0, -380, 980, 300),
             [skinnedRef, rolls, keptRef, holderRef] {
               std::string faces;
               if (skinnedRef)
                 for (std::size_t i = 0; i < skinnedRef->triangles.size(); ++i) {
                   // A dash joins the corners of one face and two spaces part the faces, so the
                   // unflipped square reads "0-1-2  2-3-0".
                   if (i > 0) faces += i % 3 == 0 ? "  " : "-";
                   faces += std::to_string(skinnedRef->triangles[i]);
                 }
               // Asked for afresh on each refresh; without a culler the count shows as 0.
               OcclusionCuller* culler = OcclusionCuller::Existing();
               const std::array<int, 4>& r = *rolls;
               return "Posts drawn (culling): " + std::to_string(culler ? culler->visibleCount : 0) + " of 5" +
                      "\nMesh faces: " + faces + "\nRolls by index: " + std::to_string(r[0]) + " / " + std::to_string(r[1]) +
                      " / " + std::to_string(r[2]) + " / " + std::to_string(r[3]) +
                      "\nKept across scenes: " + (keptRef && keptRef->dontDestroyOnLoad ? "yes" : "no") +
                      ", holder with a child: " + (holderRef && holderRef->dontDestroyOnLoad ? "kept" : "deciding") +
                      "\nTap anywhere: the blue ball is pushed up.";
             },
             34);
}

}  // namespace gallery
