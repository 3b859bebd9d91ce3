#include "platform/gl/FlagArt.h"

#include <algorithm>
#include <initializer_list>

#include "platform/gl/SpritePainter.h"

namespace gl {
namespace {

using V = glm::vec2;

// The field: 3:2, centred in the cell, slightly rounded, with the icons' ink outline.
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
  // A cross of bars `width` wide through `c`, upright, or turned by `angle`.
  void Cross(V c, float width, uint32_t rgb, float angle = 0) {
    Add(Box(c, {kHalf.x * 1.3f, width * 0.5f}, 0, Solid(rgb), angle));
    Add(Box(c, {width * 0.5f, kHalf.x * 1.3f}, 0, Solid(rgb), angle));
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

Flag GB() {
  Flag f;
  f.Field(0x012169);
  const float diagonal = 33.69f;  // the field's corner to corner
  for (float a : {diagonal, -diagonal}) f.Add(Box(kC, {0.6f, 0.06f}, 0, Solid(0xFFFFFF), a));
  for (float a : {diagonal, -diagonal}) f.Add(Box(kC, {0.6f, 0.022f}, 0, Solid(0xC8102E), a));
  f.Cross(kC, 0.2f, 0xFFFFFF);
  f.Cross(kC, 0.12f, 0xC8102E);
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

// The bands and emblems clipped to the rounded field, over its outline, with a soft sheen.
void PaintFlag(SpritePainter& p, const Flag& flag) {
  const Shape field = Box(kC, kHalf, 0.035f, Solid(0xFFFFFF));
  p.DrawOutlined({field}, 0.022f, Rgb(0x2B2D42, 0.95f));
  for (const Shape& shape : flag.shapes) {
    Shape clipped = shape;
    clipped.sdf = [a = shape.sdf, b = field.sdf](V q) { return std::max(a(q), b(q)); };
    clipped.lo = glm::max(shape.lo, field.lo);
    clipped.hi = glm::min(shape.hi, field.hi);
    p.Draw(clipped);
  }
  p.Draw(Box({kC.x, kY1 - 0.045f}, {kHalf.x - 0.03f, 0.018f}, 0.018f, Solid(0xFFFFFF, 0.22f)));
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
