/*
 * Builds the dumbbell models from primitive shapes, so a tier number alone decides the look. Build
 * turns the tier into a finish, a step within it and a growing size, then lays out bar, grip,
 * collars and plates outward from the centre, mirrored on both sides. RegisterAll offers each tier
 * as a template under its ModelName, and the template calls Build when it is instantiated.
 */
#include "app/scene/DumbbellModels.h"

#include <algorithm>
#include <cmath>

#include "app/scene/FigureBuilder.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace dumbbells {
namespace {

using engine::Primitive;

// One look, shared by three successive tiers. The hub colour also serves the collars and the plate
// rims, and the bar colour, darkened, the grip.
struct Finish {
  glm::vec4 plate, hub, bar;
  float shininess;
  bool glowRim;  // obsidian: an unlit glowing rim
  bool rainbow;  // every plate its own colour, diamond caps
};

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

const glm::vec4 kGoldTrim = Rgb(1.0f, 0.80f, 0.22f);
const glm::vec4 kSilverTrim = Rgb(0.86f, 0.88f, 0.93f);
const glm::vec4 kSteel = Rgb(0.74f, 0.76f, 0.80f);

// Indexed by (tier - 1) / 3, so ten rows cover tiers 1 to 30; raising kTierCount beyond that needs
// more rows.
const Finish kFinishes[10] = {
    {Rgb(0.36f, 0.38f, 0.42f), Rgb(0.24f, 0.25f, 0.28f), kSteel, 0.30f, false, false},                 // iron
    {Rgb(0.80f, 0.50f, 0.24f), Rgb(0.56f, 0.32f, 0.13f), Rgb(0.86f, 0.63f, 0.40f), 0.60f, false, false},  // bronze
    {Rgb(0.84f, 0.86f, 0.90f), Rgb(0.60f, 0.63f, 0.70f), Rgb(0.93f, 0.94f, 0.97f), 0.85f, false, false},  // silver
    {Rgb(1.00f, 0.78f, 0.16f), Rgb(0.84f, 0.55f, 0.06f), Rgb(1.00f, 0.88f, 0.46f), 0.90f, false, false},  // gold
    {Rgb(0.88f, 0.08f, 0.24f), kGoldTrim, kSilverTrim, 0.90f, false, false},                             // ruby
    {Rgb(0.06f, 0.74f, 0.42f), kGoldTrim, kSilverTrim, 0.90f, false, false},                             // emerald
    {Rgb(0.14f, 0.34f, 0.95f), kSilverTrim, kSilverTrim, 0.90f, false, false},                           // sapphire
    {Rgb(0.64f, 0.30f, 0.92f), kGoldTrim, kSilverTrim, 0.90f, false, false},                             // amethyst
    {Rgb(0.09f, 0.08f, 0.12f), Rgb(0.72f, 0.32f, 1.00f), Rgb(0.22f, 0.21f, 0.27f), 0.95f, true, false},   // obsidian
    {Rgb(1.00f, 1.00f, 1.00f), Rgb(0.88f, 0.97f, 1.00f), Rgb(0.95f, 0.97f, 1.00f), 1.00f, false, true},   // rainbow diamond
};

const glm::vec4 kRainbow[6] = {Rgb(1.0f, 0.25f, 0.30f), Rgb(1.0f, 0.60f, 0.15f), Rgb(1.0f, 0.90f, 0.20f),
                               Rgb(0.25f, 0.85f, 0.40f), Rgb(0.25f, 0.55f, 1.00f), Rgb(0.65f, 0.35f, 0.95f)};

// Scales the colour, caps each channel at 1 and leaves alpha alone: a red of 1.00 brightened by
// 1.08 stays 1.00.
glm::vec4 Shade(glm::vec4 c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

}  // namespace

std::string ModelName(int tier) { return "Dumbbell_" + std::to_string(tier); }

engine::Object* Build(engine::Scene& scene, engine::Object* parent, int tier) {
  // An out-of-range tier is built, and named, as the nearest valid one.
  tier = std::clamp(tier, 1, kTierCount);
  // Tier 20 gives family 6 and step 1, the second sapphire, which has 1 + 1 + 1 = 3 plates.
  const int family = (tier - 1) / 3, step = (tier - 1) % 3;
  const float u = float(tier - 1) / float(kTierCount - 1);
  const Finish& f = kFinishes[family];
  // The three steps of a finish get 0.92, 1.00 and 1.08.
  const float lift = 0.92f + 0.08f * float(step);  // later tiers of a finish shine a little brighter

  const int plates = 1 + step + (family >= 6 ? 1 : 0);
  const float diameter = 0.26f + 0.42f * std::pow(u, 0.9f);
  const float thick = 0.05f + 0.022f * u;
  const float gap = 0.006f;
  const float grip = 0.22f + 0.03f * u;
  const float barD = 0.06f + 0.03f * u;
  const float collar = 0.03f + 0.008f * u;

  engine::Object* root = scene.CreateObject(ModelName(tier), parent);
  // A touch oversized: the dumbbell is what the whole game is about, it must read at a glance.
  root->transform.localScale = glm::vec3(1.4f);
  // Distances from the centre along the bar. Tier 1 has its first plate at 0.11 + 0.03 = 0.14, its
  // outer collar at 0.196 and the bar's end at 0.251, before the root's scale of 1.4.
  const float firstPlate = grip * 0.5f + collar;
  const float outer = firstPlate + float(plates) * (thick + gap);
  const float barEnd = outer + collar + 0.025f;

  using figure::Part;
  Part(root, "bar", Primitive::Cylinder, glm::vec3(0.0f), {barD, barEnd * 2.0f, barD}, Shade(f.bar, lift),
       figure::AlongX(), 0.8f);
  // The knurled grip: a slightly thicker, darker sleeve.
  Part(root, "grip", Primitive::Cylinder, glm::vec3(0.0f), {barD * 1.15f, grip, barD * 1.15f},
       Shade(f.bar, 0.7f * lift), figure::AlongX(), 0.2f);

  for (int side = -1; side <= 1; side += 2) {
    const float sx = float(side);
    const bool pos = side > 0;
    // Parts on the positive x side carry the L names, those on the negative side R.
    Part(root, pos ? "collarInL" : "collarInR", Primitive::Cylinder, {sx * (grip * 0.5f + collar * 0.5f), 0, 0},
         {barD * 1.7f, collar, barD * 1.7f}, Shade(f.hub, lift), figure::AlongX(), f.shininess);
    for (int j = 0; j < plates; ++j) {
      // Plates step down in size toward the ends, the heaviest next to the hands.
      const float d = diameter * (1.0f - 0.16f * float(j));
      const float x = sx * (firstPlate + float(j) * (thick + gap) + thick * 0.5f);
      // Neighbouring plates take successive rainbow colours, and the tier shifts the start: tier
      // 28 begins at index 4, tier 29 at index 5.
      const glm::vec4 color = f.rainbow ? kRainbow[(j + tier) % 6] : Shade(f.plate, lift);
      const std::string n = std::string(pos ? "plateL" : "plateR") + std::to_string(j + 1);
      Part(root, n.c_str(), Primitive::Cylinder, {x, 0, 0}, {d, thick, d}, color, figure::AlongX(), f.shininess);
      // The hub is 12 % thicker than its plate, so it stands out of both faces instead of lying
      // hidden inside.
      Part(root, (n + "Hub").c_str(), Primitive::Cylinder, {x, 0, 0}, {d * 0.36f, thick * 1.12f, d * 0.36f},
           Shade(f.hub, lift), figure::AlongX(), f.shininess);
      if (family >= 3) {
        // Trimmed rims from gold on; obsidian's glows.
        engine::Object* rim = Part(root, (n + "Rim").c_str(), Primitive::Cylinder, {x, 0, 0},
                                   {d * 1.03f, thick * 0.45f, d * 1.03f}, f.hub, figure::AlongX(), f.shininess);
        if (f.glowRim) rim->GetComponent<engine::MeshRenderer>()->unlit = true;
      }
    }
    const float capX = sx * (outer + collar * 0.5f);
    Part(root, pos ? "collarOutL" : "collarOutR", Primitive::Cylinder, {capX, 0, 0},
         {barD * 1.7f, collar, barD * 1.7f}, Shade(f.hub, lift), figure::AlongX(), f.shininess);
    // Tested before the gem tiers, because the rainbow finish is family 9 and would otherwise get
    // jewels instead of cones.
    if (f.rainbow) {
      // Diamond end caps pointing out along the bar.
      const float gem = diameter * 0.22f;
      // The centre lies half a gem beyond the bar's end, so the cone's base meets the bar. The
      // opposite quarter turns point the tips away from each other.
      Part(root, pos ? "diamondL" : "diamondR", Primitive::Cone, {sx * (barEnd + gem * 0.5f), 0, 0},
           {gem, gem, gem}, Rgb(0.86f, 0.96f, 1.0f), AboutZ(pos ? -90.0f : 90.0f), 1.0f);
    } else if (family >= 4) {
      // Gem tiers: a jewel on each end.
      Part(root, pos ? "jewelL" : "jewelR", Primitive::Sphere, {sx * barEnd, 0, 0}, glm::vec3(barD * 1.6f),
           Shade(f.plate, 1.3f), glm::quat(1, 0, 0, 0), 1.0f);
    }
  }
  return root;
}

void RegisterAll() {
  for (int tier = 1; tier <= kTierCount; ++tier)
    engine::Templates::Register(ModelName(tier), [tier](engine::Scene& scene, engine::Object* parent) {
      // The tier is captured by value because the loop variable is gone by the time a template is
      // built.
      return Build(scene, parent, tier);
    });
}

}  // namespace dumbbells
