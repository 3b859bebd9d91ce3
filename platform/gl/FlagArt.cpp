#include "platform/gl/FlagArt.h"

#include <algorithm>
#include <initializer_list>

#include "platform/gl/SpritePainter.h"

namespace gl {
namespace {

using V = glm::vec2;

// The field: 3:2, centred in the cell, inside a thin ink border.
const V kC{0.5f, 0.5f}, kHalf{0.46f, 0.3067f};
constexpr float kX0 = 0.04f, kX1 = 0.96f, kY0 = 0.5f - 0.3067f, kY1 = 0.5f + 0.3067f;
constexpr float kW = kX1 - kX0, kH = kY1 - kY0;

// A point of the field from fractions of its width (left to right) and height (top to bottom).
V At(float fx, float fy) { return {kX0 + kW * fx, kY1 - kH * fy}; }

struct Flag {
  std::vector<Shape> shapes;
  void Add(Shape s) { shapes.push_back(std::move(s)); }
  void Field(uint32_t rgb) { Add(Box(kC, kHalf, 0, Solid(rgb))); }
  // Bands of equal size, top to bottom.
  void HStripes(std::initializer_list<uint32_t> colours) {
    const float k = float(colours.size());
    int i = 0;
    for (uint32_t c : colours) {
      Add(Box({kC.x, kY1 - kH * (float(i) + 0.5f) / k}, {kHalf.x, kH * 0.5f / k + 0.002f}, 0, Solid(c)));
      ++i;
    }
  }
  // Bands of equal size, left to right.
  void VStripes(std::initializer_list<uint32_t> colours) {
    const float k = float(colours.size());
    int i = 0;
    for (uint32_t c : colours) {
      Add(Box({kX0 + kW * (float(i) + 0.5f) / k, kC.y}, {kW * 0.5f / k + 0.002f, kHalf.y}, 0, Solid(c)));
      ++i;
    }
  }
  void Star(V c, float r, uint32_t rgb, float angle = 90) {
    Add(Polygon(StarPoints(c, r, r * 0.382f, 5, angle), Solid(rgb)));
  }
};

Flag US() {
  Flag f;
  f.HStripes({0xB22234, 0xFFFFFF, 0xB22234, 0xFFFFFF, 0xB22234, 0xFFFFFF, 0xB22234, 0xFFFFFF, 0xB22234, 0xFFFFFF,
              0xB22234, 0xFFFFFF, 0xB22234});
  const V lo = At(0.0f, 7.0f / 13.0f), hi = At(0.4f, 0.0f);
  f.Add(Box((lo + hi) * 0.5f, (hi - lo) * 0.5f, 0, Solid(0x3C3B6E)));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col)
      f.Star(At(0.05f + 0.075f * float(col), 0.07f + 0.13f * float(row)), 0.016f, 0xFFFFFF);
  return f;
}

// Both diagonals of the field as one band `half` wide each side (one pass over the field).
Shape Saltire(float half, uint32_t rgb) {
  Shape s = Box(kC, kHalf, 0, Solid(rgb));
  const V d = glm::normalize(kHalf);
  s.sdf = [d, half](V q) {
    const V r = q - kC;
    return std::min(std::abs(r.x * d.y - r.y * d.x), std::abs(r.x * d.y + r.y * d.x)) - half;
  };
  return s;
}

// An upright cross through the centre, `half` wide each side (one pass over the field).
Shape CentreCross(float half, uint32_t rgb) {
  Shape s = Box(kC, kHalf, 0, Solid(rgb));
  s.sdf = [half](V q) { return std::min(std::abs(q.x - kC.x), std::abs(q.y - kC.y)) - half; };
  return s;
}

Flag GB() {
  Flag f;
  f.Field(0x012169);
  f.Add(Saltire(0.06f, 0xFFFFFF));
  f.Add(Saltire(0.022f, 0xC8102E));
  f.Add(CentreCross(0.1f, 0xFFFFFF));
  f.Add(CentreCross(0.06f, 0xC8102E));
  return f;
}

Flag VN() {
  Flag f;
  f.Field(0xDA251D);
  f.Star(kC, 0.17f, 0xFFFF00);
  return f;
}

Flag JP() {
  Flag f;
  f.Field(0xFFFFFF);
  f.Add(Circle(kC, 0.18f, Solid(0xBC002D)));
  return f;
}

Flag BR() {
  Flag f;
  f.Field(0x009C3B);
  f.Add(Polygon({At(0.08f, 0.5f), At(0.5f, 0.1f), At(0.92f, 0.5f), At(0.5f, 0.9f)}, Solid(0xFFDF00)));
  f.Add(Circle(kC, 0.12f, Solid(0x002776)));
  f.Add(Box(kC, {0.12f, 0.014f}, 0.01f, Solid(0xFFFFFF), 12.0f));
  return f;
}

Flag IN() {
  Flag f;
  f.HStripes({0xFF9933, 0xFFFFFF, 0x138808});
  f.Add(Ring(kC, 0.072f, 0.014f, Solid(0x000080)));
  f.Add(Circle(kC, 0.016f, Solid(0x000080)));
  return f;
}

Flag SE() {
  Flag f;
  f.Field(0x006AA7);
  const float bar = kH * 0.2f;
  f.Add(Box({kC.x, kC.y}, {kHalf.x, bar * 0.5f}, 0, Solid(0xFECC00)));
  f.Add(Box({At(0.375f, 0).x, kC.y}, {bar * 0.5f, kHalf.y}, 0, Solid(0xFECC00)));
  return f;
}

Flag TR() {
  Flag f;
  f.Field(0xE30A17);
  f.Add(Circle({0.40f, 0.5f}, 0.15f, Solid(0xFFFFFF)));
  f.Add(Circle({0.44f, 0.5f}, 0.12f, Solid(0xE30A17)));
  f.Star({0.60f, 0.5f}, 0.07f, 0xFFFFFF, 180);
  return f;
}

Flag MX() {
  Flag f;
  f.VStripes({0x006847, 0xFFFFFF, 0xCE1126});
  f.Add(Circle(kC, 0.06f, Solid(0x8C6A2F)));
  f.Add(Ellipse({kC.x, kC.y - 0.05f}, {0.06f, 0.018f}, Solid(0x3E8E41)));
  return f;
}

Flag CN() {
  Flag f;
  f.Field(0xDE2910);
  f.Star(At(0.166f, 0.25f), 0.1f, 0xFFDE00);
  const V small[] = {At(0.333f, 0.1f), At(0.4f, 0.2f), At(0.4f, 0.35f), At(0.333f, 0.45f)};
  for (V s : small) f.Star(s, 0.035f, 0xFFDE00);
  return f;
}

Flag Stripes(bool horizontal, std::initializer_list<uint32_t> colours) {
  Flag f;
  if (horizontal)
    f.HStripes(colours);
  else
    f.VStripes(colours);
  return f;
}

// A thin ink border, then the bands and emblems; only a shape reaching past the field is clipped
// to it (the flags are painted at start-up, on the web on one thread: every pass counts).
void PaintFlag(SpritePainter& p, const Flag& flag) {
  // The border as four thin bars: a full box under the field would be one more pass.
  constexpr float kBorder = 0.018f;
  const Paint ink = Solid(0x2B2D42, 0.95f);
  const V edgeH{kHalf.x + kBorder, kBorder * 0.5f}, edgeV{kBorder * 0.5f, kHalf.y + kBorder};
  for (float sign : {-1.0f, 1.0f}) {
    p.Draw(Box({kC.x, kC.y + sign * (kHalf.y + kBorder * 0.5f)}, edgeH, 0, ink));
    p.Draw(Box({kC.x + sign * (kHalf.x + kBorder * 0.5f), kC.y}, edgeV, 0, ink));
  }
  const Shape field = Box(kC, kHalf, 0, Solid(0xFFFFFF));
  for (const Shape& shape : flag.shapes) {
    // (Bands overlap their neighbours and the edge by a hair so no seam shows; that is inside.)
    const V slack(0.004f);
    const bool inside = glm::all(glm::greaterThanEqual(shape.lo, field.lo - slack)) &&
                        glm::all(glm::lessThanEqual(shape.hi, field.hi + slack));
    if (inside) {
      p.Draw(shape);
      continue;
    }
    Shape clipped = shape;
    clipped.sdf = [a = shape.sdf, b = field.sdf](V q) { return std::max(a(q), b(q)); };
    clipped.lo = glm::max(shape.lo, field.lo);
    clipped.hi = glm::min(shape.hi, field.hi);
    p.Draw(clipped);
  }
  p.Draw(Box({kC.x, kY1 - 0.04f}, {kHalf.x - 0.03f, 0.014f}, 0.014f, Solid(0xFFFFFF, 0.2f)));
}

}  // namespace

std::vector<SpriteRecipe> FlagRecipes() {
  struct Entry {
    const char* code;
    Flag (*make)();
  };
  static const Entry entries[] = {
      {"US", US},
      {"GB", GB},
      {"VN", VN},
      {"JP", JP},
      {"FR", [] { return Stripes(false, {0x0055A4, 0xFFFFFF, 0xEF4135}); }},
      {"DE", [] { return Stripes(true, {0x000000, 0xDD0000, 0xFFCE00}); }},
      {"IT", [] { return Stripes(false, {0x009246, 0xFFFFFF, 0xCE2B37}); }},
      {"BR", BR},
      {"IN", IN},
      {"ID", [] { return Stripes(true, {0xCE1126, 0xFFFFFF}); }},
      {"SE", SE},
      {"NG", [] { return Stripes(false, {0x008751, 0xFFFFFF, 0x008751}); }},
      {"UA", [] { return Stripes(true, {0x0057B7, 0xFFD700}); }},
      {"TR", TR},
      {"MX", MX},
      {"CN", CN},
  };
  std::vector<SpriteRecipe> r;
  for (const Entry& e : entries) {
    Flag (*make)() = e.make;
    r.push_back({std::string("flags/") + e.code, [make](SpritePainter& p) { PaintFlag(p, make()); }});
  }
  return r;
}

}  // namespace gl
