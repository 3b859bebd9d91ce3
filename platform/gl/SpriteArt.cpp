/*
 * Draws the icons in code, on a cell that runs from 0 to 1 both ways with y pointing up, and hands
 * them out as named recipes. SpriteRecipes pairs each name with a callable that paints one icon
 * when given a SpritePainter. A typical icon function lists its shapes from back to front, passes
 * them to DrawOutlined for the dark sticker edge, then lays details on top with Draw. Fills are
 * Paints, functions from a cell position to a colour, so gradient limits are cell coordinates and
 * not relative to the shape. The dumbbell shapes are shared by the thirty items and two other
 * icons, which turn and shrink them through the painter's transform and reset it afterwards.
 */
#include "platform/gl/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/FlagArt.h"
#include "platform/gl/SpritePainter.h"

namespace gl {
namespace {

using V = glm::vec2;

constexpr uint32_t kInk = 0x2B2D42;  // the sticker outline of every icon
constexpr float kLine = 0.03f;
// The outline carries its own alpha, while eyes and the keyhole take kInk through Solid instead.
// Changing kInk recolours both.
const glm::vec4 kInkColour = Rgb(kInk, 0.95f);

// Blends bottom to mid over the lower half of y0..y1 and mid to top over the upper half, holding
// the end colours outside. With y0 = 0.35 and y1 = 0.65, a point at y = 0.575 has k = 0.75,
// halfway from mid to top. y0 and y1 must differ, since their difference is the divisor. The
// colours are captured by value because the Paint is used after this call returns.
Paint Grad3(uint32_t top, uint32_t mid, uint32_t bottom, float y0, float y1) {
  const glm::vec4 t = Rgb(top), m = Rgb(mid), b = Rgb(bottom);
  return [=](V p) {
    const float k = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
    return k > 0.5f ? glm::mix(m, t, (k - 0.5f) * 2.0f) : glm::mix(b, m, k * 2.0f);
  };
}

// h counts turns of the colour wheel and must not be negative, because fmod keeps the sign; s and
// v run from 0 to 1.
Paint Hue(float h, float s, float v) {
  // HSV to RGB, for the rainbow plates.
  const float c = v * s, hp = std::fmod(h, 1.0f) * 6.0f, x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
  // The wheel has six sectors, each with one channel at c, one at x and one at 0. For h = 0.5, s =
  // 0.55, v = 1: c = 0.55, hp = 3 and x = 0.55, which gives (0, 0.55, 0.55).
  glm::vec3 rgb = hp < 1 ? glm::vec3(c, x, 0) : hp < 2 ? glm::vec3(x, c, 0) : hp < 3 ? glm::vec3(0, c, x)
                : hp < 4 ? glm::vec3(0, x, c) : hp < 5 ? glm::vec3(x, 0, c) : glm::vec3(c, 0, x);
  // Lifts all channels equally so that the largest equals v; the example above becomes (0.45, 1,
  // 1), a pale cyan.
  rgb += v - c;
  return Solid(glm::vec4(rgb, 1));
}

// A four-pointed star with a narrow waist, drawn without an outline so that it reads as light and
// not as an object.
void Sparkle(SpritePainter& p, V c, float r) {
  p.Draw(Polygon(StarPoints(c, r, r * 0.28f, 4), Solid(0xFFFFFF, 0.95f)));
}

// The three shades become the top, middle and bottom of a plate's Grad3.
struct Metal {
  uint32_t light, base, dark;
};
// Iron, bronze, silver, gold, ruby, emerald, sapphire, amethyst, obsidian, rainbow diamond.
const Metal kTiers[10] = {
    {0xB8C1CC, 0x8C96A3, 0x5A636E}, {0xF0B070, 0xC77B3A, 0x8A4F1E}, {0xFAFCFF, 0xC9D3DE, 0x8B97A5},
    {0xFFE58A, 0xF6C431, 0xB8860B}, {0xFF8A9A, 0xE0314B, 0x8E1427}, {0x7EF0B4, 0x20B26B, 0x0E6B3E},
    {0x86B6FF, 0x2A6FDB, 0x173F8A}, {0xD6AEF5, 0x9A4FD1, 0x5B2A85}, {0x7A6E9E, 0x2B2838, 0x121018},
    {0xE8FFFF, 0x8FE9FF, 0x3FA9D9}};

// A dumbbell about the cell centre, bar horizontal. `tier` 0..9 picks the plate material,
// `sub` 0..2 adds plates and size within the tier.
std::vector<Shape> DumbbellShapes(int tier, int sub) {
  std::vector<Shape> s;
  const int plates = sub + 1;
  // Plates are 0.068 wide and 0.078 apart, so neighbours keep a gap of 0.01.
  const float inner = 0.17f, step = 0.078f, plateHalfW = 0.034f;
  // The bar grows with the plate count and always ends 0.05 past the outermost plate: three plates
  // a side give 0.17 + 0.156 + 0.034 + 0.05 = 0.41, which still fits the half cell of 0.5.
  const float barHalf = inner + float(plates - 1) * step + plateHalfW + 0.05f;
  // The gradient spans 0.47 to 0.53, about the bar's own thickness. Spread over the whole cell it
  // would look flat on so thin a shape.
  s.push_back(Box({0.5f, 0.5f}, {barHalf, 0.032f}, 0.03f, VGrad(0xE3E8EE, 0x6B7480, 0.47f, 0.53f)));
  s.push_back(Box({0.5f, 0.5f}, {0.11f, 0.05f}, 0.045f, VGrad(0x6B7480, 0x3A414B, 0.45f, 0.55f)));
  // Half the height of the innermost plate. The largest, tier 9 with sub 2, is 0.15 + 0.144 + 0.05
  // = 0.344.
  const float h0 = 0.15f + 0.016f * float(tier) + 0.025f * float(sub);
  // The tier indexes the table unchecked, so callers must keep it within 0..9.
  const Metal m = kTiers[tier];
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < plates; ++k) {
      const float x = 0.5f + float(side) * (inner + float(k) * step);
      // k counts outwards from the grip, and each further plate loses 13% of h0.
      const float h = h0 * (1.0f - 0.13f * float(k));
      Paint paint = Grad3(m.light, m.base, m.dark, 0.5f - h, 0.5f + h);
      if (tier == 9) {
        // Numbers the plates so that no two share a hue: outwards on the left, then from the
        // outermost inwards on the right. With three a side the left gets 0, 1, 2 and the right,
        // from the grip outwards, 5, 4, 3.
        const int idx = (side < 0 ? k : 2 * plates - 1 - k);
        paint = Hue(float(idx) / float(2 * plates), 0.55f, 1.0f);
      }
      s.push_back(Box({x, 0.5f}, {plateHalfW, h}, 0.03f, paint));
      // A pale streak left of the plate's middle, on its upper part; its length follows h.
      s.push_back(Box({x - 0.012f, 0.5f + h * 0.35f}, {0.009f, h * 0.45f}, 0.009f, Solid(0xFFFFFF, 0.45f)));
    }
  // Sets the collar just outside the last plate. With one plate the plate ends at 0.204, the
  // collar covers 0.206 to 0.234 and the bar runs on to 0.254.
  const float collar = inner + float(plates - 1) * step + plateHalfW + 0.016f;
  for (int side = -1; side <= 1; side += 2)
    s.push_back(Box({0.5f + float(side) * collar, 0.5f}, {0.014f, 0.055f}, 0.01f, Solid(0x4A525C)));
  return s;
}

// Three consecutive ids share a tier: id 14 gives 13 / 3 = 4 and 13 % 3 = 1, a ruby dumbbell with
// two plates a side. Only the tier is clamped, so id must be at least 1 or sub turns negative.
void Item(SpritePainter& p, int id) {
  const int tier = std::clamp((id - 1) / 3, 0, 9), sub = (id - 1) % 3;
  p.DrawOutlined(DumbbellShapes(tier, sub), kLine, kInkColour);
  // Precious tiers glint, more the higher they go.
  if (tier >= 3) Sparkle(p, {0.78f, 0.78f}, 0.07f + 0.004f * float(tier));
  // A second glint from sapphire up, diagonally opposite the first; the top tier ends up with
  // four.
  if (tier >= 6) Sparkle(p, {0.24f, 0.24f}, 0.05f);
  if (tier >= 9) {
    Sparkle(p, {0.5f, 0.85f}, 0.06f);
    Sparkle(p, {0.85f, 0.3f}, 0.045f);
  }
}

void Coin(SpritePainter& p) {
  std::vector<Shape> s;
  s.push_back(Circle({0.5f, 0.5f}, 0.42f, Solid(0xE0A21B)));
  s.push_back(Circle({0.5f, 0.5f}, 0.34f, VGrad(0xFFE680, 0xF7B928, 0.2f, 0.8f)));
  // The ring has the inner disc's radius, so it covers the seam between face and rim.
  s.push_back(Ring({0.5f, 0.5f}, 0.34f, 0.02f, Solid(0xC98A10)));
  p.DrawOutlined(s, kLine, kInkColour);
  p.Draw(p.TextShape("$", {0.5f, 0.5f}, 0.36f, Solid(0xD08C0E)));
  p.Draw(Ellipse({0.36f, 0.68f}, {0.09f, 0.05f}, Solid(0xFFFFFF, 0.55f), 35));
}

void Muscle(SpritePainter& p) {
  // One gradient in cell coordinates serves all four parts, so the shading runs on from one to the
  // next.
  const Paint skin = VGrad(0xFFCBA4, 0xEC9A66, 0.1f, 0.9f);
  std::vector<Shape> s;
  s.push_back(Capsule({0.2f, 0.24f}, {0.62f, 0.24f}, 0.14f, skin));       // upper arm
  s.push_back(Ellipse({0.36f, 0.42f}, {0.22f, 0.19f}, skin));             // biceps
  s.push_back(Capsule({0.64f, 0.26f}, {0.74f, 0.6f}, 0.125f, skin));     // forearm
  s.push_back(Box({0.72f, 0.74f}, {0.14f, 0.12f}, 0.08f, skin, -8));     // fist
  p.DrawOutlined(s, kLine, kInkColour);
  const Paint crease = Solid(0xB8643A);
  // The creases come after the outlined group and mark folds that the shared skin colour would
  // hide.
  p.Draw(Polyline(ArcPoints({0.58f, 0.28f}, 0.1f, 80, 160, 8), 0.013f, crease));   // elbow fold
  p.Draw(Polyline(ArcPoints({0.36f, 0.3f}, 0.17f, 40, 140, 12), 0.011f, crease));  // under the biceps
  p.Draw(Capsule({0.62f, 0.74f}, {0.78f, 0.72f}, 0.011f, crease));                // fingers
  p.Draw(Capsule({0.63f, 0.66f}, {0.77f, 0.64f}, 0.011f, crease));
  p.Draw(Ellipse({0.3f, 0.5f}, {0.08f, 0.04f}, Solid(0xFFFFFF, 0.55f), 25));
}

void Hand(SpritePainter& p) {
  const Paint white = VGrad(0xFFFFFF, 0xE4E9F0, 0.1f, 0.8f);
  std::vector<Shape> s;
  s.push_back(Capsule({0.5f, 0.46f}, {0.5f, 0.82f}, 0.075f, white));   // index finger
  s.push_back(Box({0.55f, 0.32f}, {0.17f, 0.16f}, 0.09f, white));       // palm
  s.push_back(Capsule({0.62f, 0.45f}, {0.62f, 0.5f}, 0.065f, white));  // curled fingers
  s.push_back(Capsule({0.73f, 0.42f}, {0.73f, 0.46f}, 0.06f, white));
  s.push_back(Capsule({0.38f, 0.36f}, {0.3f, 0.47f}, 0.06f, white));   // thumb
  p.DrawOutlined(s, kLine, kInkColour);
  p.Draw(Capsule({0.62f, 0.4f}, {0.62f, 0.42f}, 0.004f, Solid(kInk, 0.5f)));
  const Paint zap = Solid(0xFFC93C);
  // Only the first pair spells out its type; the loop takes the list's element type from it.
  for (auto [a, b] : {std::pair<V, V>{{0.3f, 0.8f}, {0.2f, 0.88f}}, {{0.7f, 0.8f}, {0.8f, 0.88f}},
                      {{0.28f, 0.68f}, {0.16f, 0.68f}}})
    p.DrawOutlined({Capsule(a, b, 0.028f, zap)}, 0.02f, kInkColour);
}

// The parameters recolour the starburst and the lower part of its disc. The text's brown outline
// is fixed, so new colours must suit it.
void Badge(SpritePainter& p, const char* text, uint32_t outer, uint32_t inner) {
  std::vector<Shape> s;
  s.push_back(Polygon(StarPoints({0.5f, 0.5f}, 0.44f, 0.37f, 14), Solid(outer)));
  s.push_back(Circle({0.5f, 0.5f}, 0.31f, VGrad(0xFFE27A, inner, 0.2f, 0.8f)));
  p.DrawOutlined(s, kLine, kInkColour);
  p.DrawOutlined({p.TextShape(text, {0.5f, 0.49f}, 0.26f, Solid(0xFFFFFF))}, 0.035f, Rgb(0xB5470B));
}

void DoubleHand(SpritePainter& p) {
  // Both dumbbells are the gold shapes of item 11, moved apart vertically, tilted opposite ways
  // and shrunk to fit together.
  p.SetTransform({0.0f, 0.15f}, 18, 0.78f);
  p.DrawOutlined(DumbbellShapes(3, 1), kLine, kInkColour);
  p.SetTransform({0.0f, -0.15f}, -18, 0.78f);
  p.DrawOutlined(DumbbellShapes(3, 1), kLine, kInkColour);
  // The transform stays on the painter until reset and would otherwise affect whatever is drawn
  // next.
  p.ResetTransform();
}

void SuperBoots(SpritePainter& p) {
  std::vector<Shape> wing;
  for (int i = 0; i < 3; ++i)
    wing.push_back(Ellipse({0.27f - 0.03f * float(i), 0.6f + 0.08f * float(i)}, {0.17f - 0.02f * float(i), 0.05f},
                           Solid(i == 1 ? 0xF4F7FB : 0xFFFFFF), 25 + 12 * float(i)));
  // The wings are drawn first so that the boot covers their roots.
  p.DrawOutlined(wing, kLine, kInkColour);
  std::vector<Shape> boot;
  boot.push_back(Box({0.5f, 0.55f}, {0.13f, 0.22f}, 0.05f, VGrad(0xFF6B6B, 0xD62839, 0.3f, 0.8f)));  // shaft
  boot.push_back(Box({0.6f, 0.28f}, {0.23f, 0.11f}, 0.1f, VGrad(0xFF6B6B, 0xD62839, 0.18f, 0.4f)));  // foot
  boot.push_back(Box({0.6f, 0.16f}, {0.25f, 0.04f}, 0.035f, Solid(0x3A3F58)));                      // sole
  boot.push_back(Box({0.5f, 0.76f}, {0.15f, 0.05f}, 0.04f, Solid(0xFFFFFF)));                       // cuff
  p.DrawOutlined(boot, kLine, kInkColour);
  p.Draw(Polygon({{0.47f, 0.6f}, {0.56f, 0.6f}, {0.5f, 0.5f}, {0.57f, 0.5f}, {0.44f, 0.36f}, {0.49f, 0.47f},
                  {0.43f, 0.47f}},
                 Solid(0xFFD23F)));
}

void SuperSell(SpritePainter& p) {
  std::vector<Shape> s;
  for (int i = 0; i < 3; ++i) {
    // The coins are stacked from the bottom up, each face overlapping the one below; the darker
    // box under each face is its edge.
    const float y = 0.25f + 0.12f * float(i);
    s.push_back(Box({0.4f, y - 0.02f}, {0.26f, 0.05f}, 0.05f, Solid(0xE0A21B)));
    s.push_back(Ellipse({0.4f, y + 0.02f}, {0.26f, 0.07f}, VGrad(0xFFE680, 0xF7B928, y - 0.05f, y + 0.09f)));
  }
  p.DrawOutlined(s, kLine, kInkColour);
  std::vector<Shape> badge = {Circle({0.7f, 0.7f}, 0.2f, VGrad(0xFF6B6B, 0xD62839, 0.5f, 0.9f))};
  // The badge overlaps the stack, so it gets a call of its own and with it a complete outline.
  p.DrawOutlined(badge, kLine, kInkColour);
  p.Draw(p.TextShape("x5", {0.7f, 0.69f}, 0.15f, Solid(0xFFFFFF)));
}

void Bag(SpritePainter& p) {
  std::vector<Shape> s;
  s.push_back(Ring({0.5f, 0.72f}, 0.12f, 0.05f, Solid(0x8A4B1E)));
  s.push_back(Box({0.5f, 0.42f}, {0.3f, 0.28f}, 0.12f, VGrad(0xE3924A, 0xB5651D, 0.14f, 0.7f)));
  s.push_back(Box({0.5f, 0.6f}, {0.3f, 0.1f}, 0.08f, Solid(0xCF7A32)));
  s.push_back(Box({0.5f, 0.32f}, {0.16f, 0.1f}, 0.05f, Solid(0xC46E28)));
  p.DrawOutlined(s, kLine, kInkColour);
  p.Draw(Box({0.5f, 0.52f}, {0.05f, 0.04f}, 0.015f, Solid(0xFFD23F)));
}

// The fill is a parameter because two recipes use this outline: a green gradient over the arrow's
// height, 0.14 to 0.88, and plain white.
void ArrowUpShape(SpritePainter& p, Paint fill) {
  std::vector<Shape> s;
  s.push_back(Polygon({{0.5f, 0.88f}, {0.84f, 0.52f}, {0.64f, 0.52f}, {0.64f, 0.14f}, {0.36f, 0.14f},
                       {0.36f, 0.52f}, {0.16f, 0.52f}},
                      std::move(fill)));
  p.DrawOutlined(s, kLine, kInkColour);
}

void Gear(SpritePainter& p) {
  std::vector<Shape> s;
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 45.0f;
    // Box takes its turn in degrees, cos and sin take radians, hence both a and r.
    const float r = a * 3.14159265f / 180.0f;
    s.push_back(Box({0.5f + 0.33f * std::cos(r), 0.5f + 0.33f * std::sin(r)}, {0.09f, 0.075f}, 0.03f,
                    Solid(0x9AA5B1), a));
  }
  // Teeth reach from 0.24 to 0.42 from the centre; this disc of radius 0.32 hides their inner ends
  // and leaves 0.1 standing out.
  s.push_back(Circle({0.5f, 0.5f}, 0.32f, VGrad(0xC8D0DA, 0x8893A0, 0.2f, 0.8f)));
  p.DrawOutlined(s, kLine, kInkColour);
  // The hub is a dark disc painted on top, not a hole through the gear.
  p.DrawOutlined({Circle({0.5f, 0.5f}, 0.12f, Solid(0x59636F))}, 0.02f, kInkColour);
}

void Duel(SpritePainter& p) {
  p.SetTransform({0, 0}, 40, 1.12f);
  p.DrawOutlined(DumbbellShapes(4, 0), kLine, kInkColour);
  p.SetTransform({0, 0}, -40, 1.12f);
  p.DrawOutlined(DumbbellShapes(6, 0), kLine, kInkColour);
  p.ResetTransform();
  // Drawn after the reset, so the star sits upright where the two bars cross.
  p.DrawOutlined({Polygon(StarPoints({0.5f, 0.5f}, 0.1f, 0.05f, 6), Solid(0xFFD23F))}, 0.018f, kInkColour);
}

void AdBadge(SpritePainter& p) {
  std::vector<Shape> s;
  s.push_back(Box({0.5f, 0.5f}, {0.4f, 0.3f}, 0.1f, VGrad(0xFF8A65, 0xE53935, 0.2f, 0.8f)));
  p.DrawOutlined(s, kLine, kInkColour);
  p.Draw(Polygon({{0.42f, 0.66f}, {0.66f, 0.5f}, {0.42f, 0.34f}}, Solid(0xFFFFFF)));
  p.Draw(Box({0.5f, 0.74f}, {0.3f, 0.025f}, 0.02f, Solid(0xFFFFFF, 0.35f)));
}

void Portrait(SpritePainter& p, bool female) {
  const Paint skin = VGrad(0xFFD9B8, 0xF2B48A, 0.2f, 0.7f);
  const uint32_t hair = female ? 0x9C4A2F : 0x4A3426;
  std::vector<Shape> s;
  // The long hair goes in first, so the head, ears and shirt cover it and it shows only around
  // them.
  if (female) s.push_back(Ellipse({0.5f, 0.48f}, {0.36f, 0.38f}, Solid(hair)));
  s.push_back(Ellipse({0.5f, 0.06f}, {0.4f, 0.18f}, Solid(female ? 0xF06292 : 0x4A90E2)));  // shirt
  s.push_back(Box({0.5f, 0.2f}, {0.08f, 0.08f}, 0.03f, skin));  // neck
  s.push_back(Circle({0.22f, 0.46f}, 0.06f, skin));
  s.push_back(Circle({0.78f, 0.46f}, 0.06f, skin));
  s.push_back(Circle({0.5f, 0.47f}, 0.28f, skin));
  // The fringe follows the head in the list so that it lies over the forehead.
  if (female) {
    s.push_back(Ellipse({0.4f, 0.7f}, {0.22f, 0.1f}, Solid(hair), -20));
    s.push_back(Ellipse({0.64f, 0.7f}, {0.18f, 0.09f}, Solid(hair), 25));
  } else {
    s.push_back(Ellipse({0.5f, 0.7f}, {0.29f, 0.13f}, Solid(hair)));
    s.push_back(Ellipse({0.62f, 0.64f}, {0.14f, 0.06f}, Solid(hair), -15));
  }
  p.DrawOutlined(s, kLine, kInkColour);
  const Paint ink = Solid(kInk);
  p.Draw(Circle({0.4f, 0.47f}, 0.035f, ink));
  p.Draw(Circle({0.6f, 0.47f}, 0.035f, ink));
  p.Draw(Circle({0.41f, 0.485f}, 0.012f, Solid(0xFFFFFF)));
  p.Draw(Circle({0.61f, 0.485f}, 0.012f, Solid(0xFFFFFF)));
  // With y up, 210 to 330 degrees is the bottom of the circle, so the mouth curves into a smile.
  p.Draw(Polyline(ArcPoints({0.5f, 0.4f}, 0.1f, 210, 330, 12), 0.016f, ink));
  p.Draw(Circle({0.33f, 0.38f}, 0.045f, Solid(0xFF7A8C, 0.45f)));
  p.Draw(Circle({0.67f, 0.38f}, 0.045f, Solid(0xFF7A8C, 0.45f)));
  if (female) {
    p.DrawOutlined({Polygon({{0.66f, 0.8f}, {0.8f, 0.88f}, {0.8f, 0.72f}}, Solid(0xFF4F9A)),
                    Polygon({{0.66f, 0.8f}, {0.52f, 0.88f}, {0.52f, 0.72f}}, Solid(0xFF4F9A)),
                    Circle({0.66f, 0.8f}, 0.035f, Solid(0xFF80B5))},
                   0.02f, kInkColour);
  } else {
    p.Draw(Capsule({0.35f, 0.555f}, {0.44f, 0.565f}, 0.014f, Solid(hair)));
    p.Draw(Capsule({0.56f, 0.565f}, {0.65f, 0.555f}, 0.014f, Solid(hair)));
  }
}

void Star(SpritePainter& p) {
  p.DrawOutlined({Polygon(StarPoints({0.5f, 0.48f}, 0.44f, 0.2f, 5), VGrad(0xFFE680, 0xF5A623, 0.1f, 0.9f))}, kLine,
                 kInkColour);
  p.Draw(Ellipse({0.42f, 0.62f}, {0.06f, 0.03f}, Solid(0xFFFFFF, 0.6f), 30));
}

void Lock(SpritePainter& p) {
  std::vector<Shape> s;
  s.push_back(Polyline(ArcPoints({0.5f, 0.54f}, 0.17f, 0, 180, 16), 0.05f, Solid(0xA7B1BD)));
  // The legs continue the arc's ends, at 0.5 - 0.17 = 0.33 and 0.5 + 0.17 = 0.67. They run down to
  // 0.45, below the body's top at 0.54, and the body, added last, hides their ends.
  s.push_back(Capsule({0.33f, 0.54f}, {0.33f, 0.45f}, 0.05f, Solid(0xA7B1BD)));
  s.push_back(Capsule({0.67f, 0.54f}, {0.67f, 0.45f}, 0.05f, Solid(0xA7B1BD)));
  s.push_back(Box({0.5f, 0.33f}, {0.27f, 0.21f}, 0.06f, VGrad(0xFFD54A, 0xE0A21B, 0.12f, 0.54f)));
  p.DrawOutlined(s, kLine, kInkColour);
  p.Draw(Circle({0.5f, 0.37f}, 0.05f, Solid(kInk)));
  p.Draw(Polygon({{0.47f, 0.36f}, {0.53f, 0.36f}, {0.55f, 0.22f}, {0.45f, 0.22f}}, Solid(kInk)));
}

void Cross(SpritePainter& p) {
  const Paint white = Solid(0xFFFFFF);
  p.DrawOutlined({Capsule({0.26f, 0.26f}, {0.74f, 0.74f}, 0.085f, white),
                  Capsule({0.26f, 0.74f}, {0.74f, 0.26f}, 0.085f, white)},
                 kLine, kInkColour);
}

void Check(SpritePainter& p) {
  p.DrawOutlined({Polyline({{0.2f, 0.52f}, {0.41f, 0.3f}, {0.8f, 0.72f}}, 0.085f, Solid(0xFFFFFF))}, kLine,
                 kInkColour);
}

void SoftCircle(SpritePainter& p) {
  Shape s = Circle({0.5f, 0.5f}, 0.46f, Solid(0xFFFFFF));
  // The radius of 0.46 leaves room for this soft edge inside the cell.
  s.softness = 0.015f;
  p.Draw(s);
}

void Glow(SpritePainter& p) {
  Shape s = Circle({0.5f, 0.5f}, 0.5f, [](V q) {
    // The clamp matters beyond the rim: without it the square below would grow again, to 0.04 at r
    // = 1.2.
    const float r = std::clamp(glm::length(q - V(0.5f)) / 0.5f, 0.0f, 1.0f);
    // Squaring makes the glow fade fast and reach zero gently at the rim: halfway out the alpha is
    // 0.25.
    const float a = (1.0f - r) * (1.0f - r);
    return glm::vec4(1, 1, 1, a);
  });
  p.Draw(s);
}

}  // namespace

// Nothing is painted here; each recipe draws only when its callable is run.
std::vector<SpriteRecipe> SpriteRecipes() {
  std::vector<SpriteRecipe> r;
  // Ten tiers of three make the 30 items. i is captured by value because the callable runs after
  // the loop has ended.
  for (int i = 1; i <= 30; ++i) r.push_back({"item_" + std::to_string(i), [i](SpritePainter& p) { Item(p, i); }});
  r.push_back({"coin", Coin});
  r.push_back({"muscle", Muscle});
  r.push_back({"boost_autoclick", Hand});
  r.push_back({"boost_doublegain", [](SpritePainter& p) { Badge(p, "x2", 0xFF8A00, 0xFFB300); }});
  r.push_back({"boost_doublehand", DoubleHand});
  r.push_back({"boost_superboots", SuperBoots});
  r.push_back({"boost_supersell", SuperSell});
  r.push_back({"icon_bag", Bag});
  r.push_back({"icon_upgrade", [](SpritePainter& p) { ArrowUpShape(p, VGrad(0x7CF29A, 0x1FA855, 0.14f, 0.88f)); }});
  r.push_back({"icon_settings", Gear});
  r.push_back({"icon_duel", Duel});
  r.push_back({"icon_ad", AdBadge});
  r.push_back({"portrait_male", [](SpritePainter& p) { Portrait(p, false); }});
  r.push_back({"portrait_female", [](SpritePainter& p) { Portrait(p, true); }});
  r.push_back({"star", Star});
  r.push_back({"lock", Lock});
  r.push_back({"close", Cross});
  r.push_back({"check", Check});
  // White sprites can be tinted, as the sprite shader multiplies each texel by the quad's colour.
  r.push_back({"arrow_up", [](SpritePainter& p) { ArrowUpShape(p, Solid(0xFFFFFF)); }});
  for (SpriteRecipe& flag : FlagRecipes()) r.push_back(std::move(flag));
  r.push_back({"circle", SoftCircle});
  r.push_back({"glow", Glow});
  return r;
}

}  // namespace gl
