#include "app/scene/FigureBuilder.h"

#include <string>

#include "core/Pref.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace figure {
namespace {

using engine::Primitive;

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Widths and bulk of one build. Heights are shared by every build, so the arm bones, the hand
// anchors and the aim line sit the same way in all four.
struct Build {
  float shoulderX;  // arm joint distance from the centre line
  float chestW, chestD;
  float waistW;
  float pelvisW;
  float deltoid;
  float upperArm, foreArm, fist;
  float thigh, calf;
  float neck;
  float headW;   // sideways head factor: the rig widens heads as power grows, bigger builds start narrower
  float pec;     // chest muscles (0 = flat)
  float lats;    // V-taper under the arms (0 = none)
  float trap;    // neck-to-shoulder slope (0 = none)
  float bicep;   // arm bulge (0 = none)
  int abs;       // pads of the six-pack where the belly is bare (0 = none)
  bool wristbands, belt;
};

// Variant 1 slim beginner, 2 fit, 3 muscular, 4 huge bodybuilder. The pelvis starts narrower as
// the build grows because the rig's hip width (up to 1.9) widens it further.
const Build kMale[kVariantCount] = {
    {0.24f, 0.44f, 0.25f, 0.34f, 0.34f, 0.12f, 0.095f, 0.085f, 0.105f, 0.15f, 0.11f, 0.10f, 1.00f,
     0.00f, 0.00f, 0.00f, 0.00f, 0, false, false},
    {0.28f, 0.54f, 0.29f, 0.36f, 0.31f, 0.16f, 0.125f, 0.105f, 0.12f, 0.17f, 0.125f, 0.13f, 0.95f,
     0.12f, 0.00f, 0.00f, 0.00f, 0, true, false},
    {0.35f, 0.68f, 0.35f, 0.41f, 0.28f, 0.22f, 0.165f, 0.135f, 0.14f, 0.20f, 0.14f, 0.17f, 0.88f,
     0.16f, 0.72f, 0.15f, 0.10f, 4, true, false},
    {0.44f, 0.86f, 0.42f, 0.45f, 0.26f, 0.29f, 0.215f, 0.17f, 0.165f, 0.23f, 0.16f, 0.22f, 0.80f,
     0.21f, 0.92f, 0.23f, 0.14f, 6, true, true},
};

Build FemaleOf(Build b) {
  b.shoulderX *= 0.92f;
  b.chestW *= 0.88f;
  b.chestD *= 0.92f;
  b.waistW *= 0.84f;
  b.pelvisW *= 1.14f;
  b.deltoid *= 0.86f;
  b.upperArm *= 0.86f;
  b.foreArm *= 0.88f;
  b.fist *= 0.92f;
  b.thigh *= 1.03f;
  b.neck *= 0.85f;
  b.pec = 0;
  b.trap *= 0.8f;
  return b;
}

struct Palette {
  glm::vec4 skin, top, topTrim, shorts, shortsTrim, shoe, sole, sock, hair, brows, lips;
};

const Palette kMalePalette = {
    Rgb(0.98f, 0.76f, 0.60f),  // skin
    Rgb(0.16f, 0.56f, 0.96f),  // singlet: bright blue
    Rgb(1.00f, 1.00f, 1.00f),  // emblem
    Rgb(0.90f, 0.22f, 0.26f),  // shorts: red
    Rgb(1.00f, 1.00f, 1.00f),
    Rgb(0.97f, 0.97f, 0.97f),  // trainers
    Rgb(0.20f, 0.22f, 0.30f),
    Rgb(1.00f, 1.00f, 1.00f),
    Rgb(0.33f, 0.20f, 0.12f),  // hair: dark brown
    Rgb(0.26f, 0.16f, 0.10f),
    Rgb(0.62f, 0.20f, 0.20f),
};

const Palette kFemalePalette = {
    Rgb(1.00f, 0.82f, 0.69f),  // skin
    Rgb(1.00f, 0.38f, 0.64f),  // sports top: hot pink
    Rgb(1.00f, 0.90f, 0.30f),
    Rgb(0.50f, 0.32f, 0.90f),  // shorts: purple
    Rgb(1.00f, 0.38f, 0.64f),
    Rgb(0.97f, 0.97f, 0.97f),
    Rgb(0.18f, 0.70f, 0.72f),  // teal soles
    Rgb(1.00f, 1.00f, 1.00f),
    Rgb(0.98f, 0.76f, 0.32f),  // hair: golden blonde
    Rgb(0.60f, 0.40f, 0.18f),
    Rgb(0.90f, 0.30f, 0.42f),
};

constexpr float kHipsY = 0.95f;
constexpr float kHeadY = 1.62f;  // head bone: top of the neck
constexpr float kArmLength = 0.64f;

engine::Object* Node(engine::Object* parent, const char* name, glm::vec3 at, glm::quat rot = glm::quat(1, 0, 0, 0)) {
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->transform.localPosition = at;
  o->transform.localRotation = rot;
  return o;
}

glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

// Pelvis, shorts and legs, in the hips bone's space (origin at the waist).
void BuildLegs(engine::Object* hips, const Build& b, const Palette& p, Body body) {
  const float legX = b.pelvisW * 0.30f;
  const float shortsLen = body == Body::Female ? 0.20f : 0.30f;
  Part(hips, "pelvis", Primitive::Sphere, {0, -0.02f, 0}, {b.pelvisW * 1.08f, 0.30f, b.chestD * 0.88f}, p.shorts);
  Part(hips, "waistband", Primitive::Cylinder, {0, 0.07f, 0}, {b.pelvisW * 1.02f, 0.05f, b.chestD * 0.82f},
       p.shortsTrim);
  for (int side = -1; side <= 1; side += 2) {
    const float x = legX * float(side);
    const char* s = side < 0 ? "R" : "L";
    std::string n = std::string("thigh") + s;
    Part(hips, n.c_str(), Primitive::Capsule, {x, -0.24f, 0}, {b.thigh, 0.50f, b.thigh * 1.05f}, p.skin);
    n = std::string("shortsLeg") + s;
    Part(hips, n.c_str(), Primitive::Cylinder, {x * 1.05f, -0.04f - shortsLen * 0.5f, 0},
         {b.thigh * 1.2f, shortsLen, b.thigh * 1.2f}, p.shorts);
    n = std::string("stripe") + s;
    Part(hips, n.c_str(), Primitive::Cube, {x * 1.05f + float(side) * b.thigh * 0.59f, -0.04f - shortsLen * 0.5f, 0},
         {0.012f, shortsLen * 0.9f, b.thigh * 0.5f}, p.shortsTrim);
    n = std::string("calf") + s;
    Part(hips, n.c_str(), Primitive::Capsule, {x, -0.63f, -0.005f}, {b.calf, 0.42f, b.calf * 1.1f}, p.skin);
    n = std::string("sock") + s;
    Part(hips, n.c_str(), Primitive::Cylinder, {x, -0.81f, 0}, {b.calf * 0.95f, 0.07f, b.calf * 0.95f}, p.sock);
    n = std::string("shoe") + s;
    Part(hips, n.c_str(), Primitive::Capsule, {x, -0.885f, 0.035f}, {0.14f, 0.27f, 0.11f}, p.shoe, AlongZ());
    n = std::string("sole") + s;
    Part(hips, n.c_str(), Primitive::Cube, {x, -0.935f, 0.035f}, {0.145f, 0.03f, 0.27f}, p.sole);
  }
}

// Chest, belly and neck: the shape of the build. Not under the hips, so hip width leaves them.
void BuildTorso(engine::Object* body, const Build& b, const Palette& p, Body type) {
  const bool female = type == Body::Female;
  // Bare skin where the top leaves it: the midriff under a crop top, the neckline, the sides.
  Part(body, "belly", Primitive::Sphere, {0, 1.12f, 0}, {b.waistW, 0.46f, b.chestD * 0.84f},
       female ? p.skin : p.top);
  if (female && b.abs > 0)
    // The six-pack on the bare midriff: two columns of pads, a shade darker than the skin.
    for (int row = 0; row < b.abs / 2; ++row)
      for (int side = -1; side <= 1; side += 2)
        Part(body, "ab", Primitive::Sphere, {float(side) * b.waistW * 0.17f, 1.15f - 0.075f * float(row), b.chestD * 0.34f},
             {b.waistW * 0.30f, 0.07f, 0.05f}, p.skin * glm::vec4(0.95f, 0.92f, 0.9f, 1.0f));
  Part(body, "upperChest", Primitive::Sphere, {0, 1.46f, 0.0f}, {b.chestW * 0.80f, 0.22f, b.chestD * 0.86f}, p.skin);
  if (b.lats > 0)
    // The V-taper: a cone from the armpits down to the waist.
    Part(body, "lats", Primitive::Cone, {0, 1.20f, -0.01f}, {b.chestW * b.lats, 0.56f, b.chestD * 0.82f},
         female ? p.skin : p.top, AboutX(180));
  if (female) {
    Part(body, "top", Primitive::Sphere, {0, 1.36f, 0}, {b.chestW * 0.98f, 0.34f, b.chestD}, p.top);
    Part(body, "topBand", Primitive::Cylinder, {0, 1.22f, 0}, {b.chestW * 0.78f, 0.04f, b.chestD * 0.82f},
         p.topTrim);
  } else {
    // A straight-sided, flat-fronted ribcage; the pecs on it are two wide plates from the
    // breastbone out to the armpits with a straight lower edge, outer ends raised, meeting in a
    // groove down the middle.
    Part(body, "chest", Primitive::Capsule, {0, 1.31f, 0}, {b.chestW, 0.50f, b.chestD * 0.86f}, p.top);
    const float pecDepth = 0.05f + b.pec * 0.45f;
    for (int side = -1; side <= 1 && b.pec > 0; side += 2)
      Part(body, side < 0 ? "pecR" : "pecL", Primitive::Capsule,
           {float(side) * b.chestW * 0.215f, 1.40f, b.chestD * 0.43f - pecDepth * 0.3f},
           {0.10f + b.pec * 0.55f, b.chestW * 0.40f, pecDepth}, p.top * glm::vec4(1.05f, 1.04f, 1.0f, 1.0f),
           AboutZ(float(side) * 8.0f) * AlongX());
    // A round emblem on the singlet, under the pecs.
    const float front = b.chestD * 0.43f;
    Part(body, "emblem", Primitive::Cylinder, {0, 1.25f, front}, {0.09f, 0.01f, 0.09f}, p.topTrim, AboutX(90));
    Part(body, "emblemStar", Primitive::Cylinder, {0, 1.25f, front + 0.004f}, {0.05f, 0.01f, 0.05f},
         Rgb(1.0f, 0.80f, 0.15f), AboutX(90));
  }
  if (b.trap > 0)
    Part(body, "traps", Primitive::Sphere, {0, 1.53f, -0.03f}, {b.trap * 2.8f + b.neck, b.trap * 0.9f, b.trap * 1.2f},
         p.skin);
  if (b.belt) {
    Part(body, "belt", Primitive::Cylinder, {0, 0.99f, 0}, {b.waistW * 1.06f, 0.11f, b.chestD * 0.92f},
         Rgb(0.25f, 0.16f, 0.10f));
    Part(body, "buckle", Primitive::Cube, {0, 0.99f, b.chestD * 0.47f}, {0.12f, 0.09f, 0.02f}, Rgb(1.0f, 0.80f, 0.15f),
         glm::quat(1, 0, 0, 0), 0.9f);
  }
  Part(body, "neck", Primitive::Cylinder, {0, 1.57f, -0.01f}, {b.neck, 0.16f, b.neck}, p.skin);
}

// The head in the head bone's space (origin at the top of the neck). Its sideways scale is the
// rig's head width.
void BuildHead(engine::Object* head, const Build& b, const Palette& p, Body type) {
  const bool female = type == Body::Female;
  const float w = b.headW;
  const glm::vec4 white = Rgb(1, 1, 1), ink = Rgb(0.10f, 0.10f, 0.16f);
  Part(head, "skull", Primitive::Sphere, {0, 0.175f, 0}, {0.35f * w, 0.37f, 0.33f}, p.skin);
  for (int side = -1; side <= 1; side += 2) {
    const float sx = float(side);
    const bool r = side < 0;
    Part(head, r ? "earR" : "earL", Primitive::Sphere, {sx * 0.17f * w, 0.17f, -0.01f}, {0.05f, 0.08f, 0.06f}, p.skin);
    Part(head, r ? "eyeR" : "eyeL", Primitive::Sphere, {sx * 0.068f * w, 0.20f, 0.148f}, {0.075f, 0.09f, 0.04f}, white,
         glm::quat(1, 0, 0, 0), 0.6f);
    Part(head, r ? "pupilR" : "pupilL", Primitive::Sphere, {sx * 0.066f * w, 0.198f, 0.165f}, {0.042f, 0.054f, 0.02f},
         ink, glm::quat(1, 0, 0, 0), 0.8f);
    Part(head, r ? "glintR" : "glintL", Primitive::Sphere, {sx * 0.058f * w, 0.212f, 0.174f}, glm::vec3(0.013f), white);
    Part(head, r ? "browR" : "browL", Primitive::Cube, {sx * 0.072f * w, 0.265f, 0.152f}, {0.075f, 0.017f, 0.02f},
         p.brows, AboutZ(sx * -8.0f));
    if (female) {
      Part(head, r ? "lashR" : "lashL", Primitive::Cube, {sx * 0.098f * w, 0.238f, 0.150f}, {0.03f, 0.01f, 0.015f},
           ink, AboutZ(sx * 30.0f));
      Part(head, r ? "cheekR" : "cheekL", Primitive::Sphere, {sx * 0.105f * w, 0.13f, 0.135f}, {0.055f, 0.03f, 0.02f},
           Rgb(1.0f, 0.55f, 0.60f));
    }
  }
  Part(head, "nose", Primitive::Sphere, {0, 0.155f, 0.168f}, {0.045f, 0.045f, 0.04f},
       p.skin * glm::vec4(0.96f, 0.9f, 0.88f, 1.0f));
  // An open smile with a row of teeth.
  Part(head, "mouth", Primitive::Sphere, {0, 0.092f, 0.143f}, {0.085f, 0.04f, 0.03f}, p.lips);
  Part(head, "teeth", Primitive::Cube, {0, 0.101f, 0.154f}, {0.05f, 0.012f, 0.012f}, Rgb(1, 1, 1));

  if (female) {
    Part(head, "hair", Primitive::Sphere, {0, 0.255f, -0.02f}, {0.38f * w, 0.27f, 0.37f}, p.hair);
    Part(head, "fringe", Primitive::Sphere, {0.03f, 0.315f, 0.105f}, {0.30f * w, 0.10f, 0.13f}, p.hair,
         AboutZ(-10));
    Part(head, "hairBack", Primitive::Sphere, {0, 0.16f, -0.09f}, {0.37f * w, 0.24f, 0.20f}, p.hair);
    Part(head, "scrunchie", Primitive::Sphere, {0, 0.33f, -0.18f}, {0.08f, 0.06f, 0.08f}, Rgb(1.0f, 0.38f, 0.64f));
    Part(head, "ponytail", Primitive::Capsule, {0, 0.22f, -0.25f}, {0.10f, 0.30f, 0.09f}, p.hair, AboutX(-30));
  } else {
    Part(head, "hair", Primitive::Sphere, {0, 0.275f, -0.03f}, {0.37f * w, 0.22f, 0.35f}, p.hair);
    Part(head, "quiff", Primitive::Sphere, {0.03f, 0.345f, 0.09f}, {0.20f * w, 0.09f, 0.14f}, p.hair, AboutX(-15));
    for (int side = -1; side <= 1; side += 2)
      Part(head, side < 0 ? "sideburnR" : "sideburnL", Primitive::Cube,
           {float(side) * 0.163f * w, 0.19f, 0.03f}, {0.025f, 0.09f, 0.05f}, p.hair);
  }
}

// One arm along the bone's +Z, from the shoulder joint to the fist; the hand anchor sits in the
// fist.
engine::Object* BuildArm(engine::Object* bone, const Build& b, const Palette& p, const char* anchorName) {
  Part(bone, "deltoid", Primitive::Sphere, {0, 0, 0.01f}, glm::vec3(b.deltoid), p.skin);
  Part(bone, "upperArm", Primitive::Capsule, {0, 0, 0.16f}, {b.upperArm, 0.36f, b.upperArm}, p.skin, AlongZ());
  if (b.bicep > 0)
    // +Y of the bone faces forward at rest: the bulge sits on the front of the arm.
    Part(bone, "bicep", Primitive::Sphere, {0, b.upperArm * 0.28f, 0.17f}, {b.bicep * 1.1f, b.bicep, b.bicep * 1.6f},
         p.skin);
  Part(bone, "forearm", Primitive::Capsule, {0, 0, 0.44f}, {b.foreArm, 0.32f, b.foreArm * 1.05f}, p.skin, AlongZ());
  if (b.wristbands)
    Part(bone, "wristband", Primitive::Cylinder, {0, 0, 0.555f}, {b.foreArm * 1.18f, 0.05f, b.foreArm * 1.18f},
         p.shorts, AlongZ());
  Part(bone, "fist", Primitive::Sphere, {0, 0, kArmLength}, {b.fist, b.fist * 1.05f, b.fist * 1.1f}, p.skin);
  return Node(bone, anchorName, {0, 0, kArmLength});
}

}  // namespace

glm::quat AlongX() { return AboutZ(-90); }
glm::quat AlongZ() { return AboutX(90); }

glm::quat ArmRest(bool right) {
  // Tip +Z down (80 degrees about x leaves it a little ahead), then splay it out from the side.
  return AboutZ(right ? -20.0f : 20.0f) * AboutX(80.0f);
}

engine::Object* Part(engine::Object* parent, const char* name, engine::Primitive shape, glm::vec3 center,
                     glm::vec3 size, glm::vec4 color, glm::quat rotation, float shininess) {
  // Unit sizes of the primitives: cylinders and capsules are 2 tall, planes 10 x 10.
  glm::vec3 unit(1.0f);
  if (shape == Primitive::Cylinder || shape == Primitive::Capsule) unit.y = 2.0f;
  if (shape == Primitive::Plane) unit = {10.0f, 1.0f, 10.0f};
  engine::Object* o = Node(parent, name, center, rotation);
  o->transform.localScale = size / unit;
  auto* mr = o->AddComponent<engine::MeshRenderer>(shape, color);
  mr->shininess = shininess;
  return o;
}

Pref* BuildBody(engine::Object* parent, Body body, int variant) {
  const int v = variant < 1 ? 1 : (variant > kVariantCount ? kVariantCount : variant);
  const Build b = body == Body::Female ? FemaleOf(kMale[v - 1]) : kMale[v - 1];
  const Palette& p = body == Body::Female ? kFemalePalette : kMalePalette;

  const std::string name = "Body" + std::to_string(v);
  engine::Object* root = Node(parent, name.c_str(), glm::vec3(0.0f));
  engine::Object* hips = Node(root, "hips", {0, kHipsY, 0});
  BuildLegs(hips, b, p, body);
  BuildTorso(root, b, p, body);
  engine::Object* head = Node(root, "head", {0, kHeadY, 0});
  BuildHead(head, b, p, body);

  // The character's right is -X: it faces the camera.
  engine::Object* right = Node(root, "Righthand", {-b.shoulderX, kShoulderY, 0}, ArmRest(true));
  engine::Object* rightAnchor = BuildArm(right, b, p, "itemHolderPos");
  engine::Object* left = Node(root, "Lefthand", {b.shoulderX, kShoulderY, 0}, ArmRest(false));
  engine::Object* leftAnchor = BuildArm(left, b, p, "itemHolderPos2");

  Pref* pref = root->AddComponent<Pref>();
  pref->head = head;
  pref->hips = hips;
  pref->itemHolderPos = rightAnchor;
  pref->itemHolderPos2 = leftAnchor;
  pref->Righthand = right;
  pref->Lefthand = left;
  return pref;
}

}  // namespace figure
