/*
 * Turns shapes described by functions into the pixels of one square cell. The builders return a
 * Shape whose closures give the distance to its edge, or the coverage for text, and its colour at
 * a point, with bounds that limit the pixels visited. Draw moves the shape by the current
 * transform, turns distance into coverage and lets Composite blend it over px_, so the order of
 * calls is the stacking order. The transform stays in force until it is changed; Clear wipes the
 * pixels only.
 */
#include "platform/gl/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/Font.h"
#include "engine/Utf8.h"

namespace gl {
namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

glm::vec2 Rotate(glm::vec2 p, float deg) {
  const float c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Projects p onto the line and clamps to the segment, so beyond an end the distance is to that
// end; a zero-length segment counts as the point a.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// Half extent of a box of half size `half` turned by `deg`.
glm::vec2 RotatedExtent(glm::vec2 half, float deg) {
  const float c = std::fabs(std::cos(deg * kDeg)), s = std::fabs(std::sin(deg * kDeg));
  return {c * half.x + s * half.y, s * half.x + c * half.y};
}

void Bounds(const std::vector<glm::vec2>& pts, float pad, glm::vec2* lo, glm::vec2* hi) {
  *lo = glm::vec2(1e9f);
  *hi = glm::vec2(-1e9f);
  for (auto p : pts) {
    *lo = glm::min(*lo, p);
    *hi = glm::max(*hi, p);
  }
  *lo -= pad;
  *hi += pad;
}

}  // namespace

glm::vec4 Rgb(uint32_t rgb, float alpha) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
          alpha};
}
Paint Solid(glm::vec4 c) {
  return [c](glm::vec2) { return c; };
}
Paint Solid(uint32_t rgb, float alpha) { return Solid(Rgb(rgb, alpha)); }
Paint VGrad(uint32_t top, uint32_t bottom, float y0, float y1) {
  const glm::vec4 t = Rgb(top), b = Rgb(bottom);
  return [=](glm::vec2 p) {
    const float k = y1 != y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.5f;
    return glm::mix(b, t, k);
  };
}

Shape Circle(glm::vec2 c, float r, Paint p) {
  Shape s;
  s.sdf = [=](glm::vec2 q) { return glm::length(q - c) - r; };
  s.lo = c - r;
  s.hi = c + r;
  s.paint = std::move(p);
  return s;
}

Shape Ellipse(glm::vec2 c, glm::vec2 radii, Paint p, float angle) {
  Shape s;
  s.sdf = [=](glm::vec2 q) {
    const glm::vec2 d = Rotate(q - c, -angle);
    // An estimate of the distance, exact on the edge (k0 = 1) and for equal radii, where it
    // reduces to length(d) - r. At the centre k1 is 0 and the shorter radius is used.
    const float k0 = glm::length(d / radii);
    const float k1 = glm::length(d / (radii * radii));
    return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
  };
  const glm::vec2 ext = RotatedExtent(radii, angle);
  s.lo = c - ext;
  s.hi = c + ext;
  s.paint = std::move(p);
  return s;
}

Shape Box(glm::vec2 c, glm::vec2 half, float radius, Paint p, float angle) {
  Shape s;
  // A radius above the shorter half side would turn the inner box inside out.
  const float r = std::min({radius, half.x, half.y});
  s.sdf = [=](glm::vec2 q) {
    // Measures to a box shrunk by r, then takes r off again to round the corners: with half (0.3,
    // 0.2), r 0.1 and q 0.35 right of the centre, d is (0.15, -0.1) and the result 0.05.
    const glm::vec2 d = glm::abs(Rotate(q - c, -angle)) - half + r;
    return glm::length(glm::max(d, glm::vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - r;
  };
  const glm::vec2 ext = RotatedExtent(half, angle);
  s.lo = c - ext;
  s.hi = c + ext;
  s.paint = std::move(p);
  return s;
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float r, Paint p) { return Polyline({a, b}, r, std::move(p)); }

Shape Polyline(std::vector<glm::vec2> pts, float r, Paint p) {
  Shape s;
  Bounds(pts, r, &s.lo, &s.hi);
  s.sdf = [pts, r](glm::vec2 q) {
    float d = 1e9f;
    if (pts.size() == 1) d = glm::length(q - pts[0]);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegmentDistance(q, pts[i], pts[i + 1]));
    return d - r;
  };
  s.paint = std::move(p);
  return s;
}

Shape Polygon(std::vector<glm::vec2> v, Paint p) {
  Shape s;
  Bounds(v, 0.0f, &s.lo, &s.hi);
  s.sdf = [v](glm::vec2 q) {
    const std::size_t n = v.size();
    float d = glm::dot(q - v[0], q - v[0]);
    float sign = 1.0f;
    // Starts with the edge that closes the outline. d stays squared until the end, and
    // neighbouring points must differ because dot(e, e) is a divisor.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const glm::vec2 e = v[j] - v[i], w = q - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Each edge that crosses the level of q on one side of it flips the sign, so the winding
      // direction does not matter and doubly enclosed areas are outside. One comparison includes
      // its end and the other does not, so a vertex shared by two edges is not counted twice.
      const bool c1 = q.y >= v[i].y, c2 = q.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
  s.paint = std::move(p);
  return s;
}

Shape Ring(glm::vec2 c, float r, float width, Paint p) {
  Shape s;
  s.sdf = [=](glm::vec2 q) { return std::abs(glm::length(q - c) - r) - width * 0.5f; };
  s.lo = c - r - width;
  s.hi = c + r + width;
  s.paint = std::move(p);
  return s;
}

std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int points, float angle) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (angle + 180.0f * float(i) / float(points)) * kDeg;
    const float r = (i % 2 == 0) ? outer : inner;
    v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return v;
}

std::vector<glm::vec2> ArcPoints(glm::vec2 c, float r, float fromDeg, float toDeg, int steps) {
  std::vector<glm::vec2> v;
  // Both ends are included, so 16 steps give 17 points; steps must not be 0.
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * kDeg;
    v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return v;
}

SpritePainter::SpritePainter(int size, const Font* font) : size_(size), font_(font) { Clear(); }

void SpritePainter::Clear() { px_.assign(std::size_t(size_) * size_, glm::vec4(0)); }

void SpritePainter::SetTransform(glm::vec2 offset, float angleDeg, float scale) {
  offset_ = offset;
  angle_ = angleDeg;
  // Transformed divides by the scale, so zero and negative values fall back to 1.
  scale_ = scale > 0 ? scale : 1.0f;
}

Shape SpritePainter::Transformed(const Shape& s) const {
  if (offset_ == glm::vec2(0) && angle_ == 0 && scale_ == 1) return s;
  const glm::vec2 off = offset_;
  const float ang = angle_, sc = scale_;
  // Shapes are authored about the cell centre; the transform turns and scales about it too.
  const auto inverse = [=](glm::vec2 p) { return Rotate((p - off - 0.5f) / sc, -ang) + 0.5f; };
  const auto forward = [=](glm::vec2 p) { return Rotate(p - 0.5f, ang) * sc + 0.5f + off; };
  Shape t = s;
  // The distance comes back in the shape's own units; multiplying by sc restores cell units, so
  // scaling does not widen the one-pixel edge. Coverage is a fraction and needs no such factor.
  if (s.sdf) t.sdf = [f = s.sdf, inverse, sc](glm::vec2 p) { return f(inverse(p)) * sc; };
  if (s.coverage) t.coverage = [f = s.coverage, inverse](glm::vec2 p) { return f(inverse(p)); };
  if (s.paint) t.paint = [f = s.paint, inverse](glm::vec2 p) { return f(inverse(p)); };
  std::vector<glm::vec2> corners = {forward(s.lo), forward(s.hi), forward({s.lo.x, s.hi.y}),
                                    forward({s.hi.x, s.lo.y})};
  Bounds(corners, 0.0f, &t.lo, &t.hi);
  t.softness = s.softness * sc;
  return t;
}

void SpritePainter::Composite(const std::function<float(glm::vec2)>& coverage, glm::vec2 lo, glm::vec2 hi,
                              const Paint& paint, bool erase) {
  const float n = float(size_);
  // Two spare pixels leave room for the blended edge; clamping keeps the loops inside the cell.
  const int x0 = std::max(0, int(std::floor(lo.x * n)) - 2), x1 = std::min(size_ - 1, int(std::ceil(hi.x * n)) + 2);
  // Row 0 is the top of the cell (y = 1).
  const int y0 = std::max(0, int(std::floor((1 - hi.y) * n)) - 2), y1 = std::min(size_ - 1, int(std::ceil((1 - lo.y) * n)) + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 p((float(x) + 0.5f) / n, 1.0f - (float(y) + 0.5f) / n);
      const float cov = coverage(p);
      if (cov <= 0.0f) continue;
      glm::vec4& dst = px_[std::size_t(y) * size_ + x];
      if (erase) {
        // Colour is premultiplied, so all four channels fade together.
        dst *= 1.0f - cov;
        continue;
      }
      const glm::vec4 c = paint ? paint(p) : glm::vec4(1);
      const float a = c.a * cov;
      // The paint's straight alpha is premultiplied here: opaque white at coverage 0.5 on an empty
      // cell stores 0.5 in all four channels.
      dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
    }
}

void SpritePainter::Draw(const Shape& shape) {
  const Shape s = Transformed(shape);
  const float n = float(size_);
  if (s.coverage) {
    Composite(s.coverage, s.lo, s.hi, s.paint, s.erase);
    return;
  }
  // Coverage is 0.5 on the edge and ramps over one pixel plus the softness: a pixel centre 0.25
  // pixels outside a sharp edge gets 0.25.
  const float soft = 1.0f + s.softness * n;
  const auto sdf = s.sdf;
  Composite([&](glm::vec2 p) { return std::clamp(0.5f - sdf(p) * n / soft, 0.0f, 1.0f); }, s.lo, s.hi,
            s.paint, s.erase);
}

void SpritePainter::DrawOutlined(const std::vector<Shape>& shapes, float width, glm::vec4 outline) {
  std::vector<Shape> ts;
  ts.reserve(shapes.size());
  for (const auto& s : shapes) ts.push_back(Transformed(s));
  const float w = width;  // outlines keep one thickness whatever the transform
  const float n = float(size_);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& s : ts) {
    // Holes do not grow the outline, but they cut through it when they are drawn below.
    if (s.erase) continue;
    lo = glm::min(lo, s.lo - w);
    hi = glm::max(hi, s.hi + w);
  }
  // The outline: the union of every shape grown by `width`.
  Composite(
      [&](glm::vec2 p) {
        float cov = 0;
        for (const auto& s : ts) {
          if (s.erase) continue;
          if (p.x < s.lo.x - w - 0.02f || p.y < s.lo.y - w - 0.02f || p.x > s.hi.x + w + 0.02f || p.y > s.hi.y + w + 0.02f)
            continue;
          if (s.sdf) {
            cov = std::max(cov, std::clamp(0.5f - (s.sdf(p) - w) * n, 0.0f, 1.0f));
          } else if (s.coverage) {
            float c = s.coverage(p);
            // Coverage says nothing about distance, so text is grown by sampling two circles, at w
            // and half of w, every 30 degrees and keeping the largest value; the inner circle
            // catches strokes that the outer one steps over.
            for (int k = 0; k < 12 && c < 1.0f; ++k) {
              const float a = float(k) * 30.0f * kDeg;
              c = std::max(c, s.coverage(p + w * glm::vec2(std::cos(a), std::sin(a))));
              c = std::max(c, s.coverage(p + 0.5f * w * glm::vec2(std::cos(a), std::sin(a))));
            }
            cov = std::max(cov, c);
          }
          if (cov >= 1.0f) break;
        }
        return cov;
      },
      lo, hi, Solid(outline), false);
  const glm::vec2 off = offset_;
  const float ang = angle_, sc = scale_;
  // ts already holds transformed shapes, and Draw would transform them a second time; the caller's
  // transform is put back afterwards.
  ResetTransform();
  for (const auto& s : ts) Draw(s);
  SetTransform(off, ang, sc);
}

// The shape keeps pointers to the font's glyphs and atlas pixels, so it must not be used after
// they are freed or moved.
Shape SpritePainter::TextShape(const std::string& text, glm::vec2 c, float height, Paint p) const {
  Shape s;
  s.paint = std::move(p);
  if (!font_ || font_->atlas().empty()) {
    // A distance of 1 is far outside everywhere, so without a font nothing is drawn.
    s.sdf = [](glm::vec2) { return 1.0f; };
    return s;
  }
  const Font* font = font_;
  const float k = height / font->capHeight();  // unit coordinates per bake pixel
  const std::vector<char32_t> cps = engine::DecodeUtf8(text);
  float width = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    width += font->Get(cps[i]).advance;  // no kerning: badges are a glyph or two, painted on threads
  }
  struct Placed {
    const Glyph* g;
    glm::vec2 lo, hi;
  };
  std::vector<Placed> placed;
  float x = c.x - width * k * 0.5f;
  // Centres capitals on c.y: height 0.5 at c.y 0.5 puts the baseline at 0.25 and the cap tops at
  // 0.75.
  const float baseline = c.y - height * 0.5f;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const Glyph& g = font->Get(cps[i]);
    if (g.visible) {
      font->Ink(g);  // its pixels are read below
      placed.push_back({&g, {x + g.x0 * k, baseline + g.y0 * k}, {x + g.x1 * k, baseline + g.y1 * k}});
    }
    x += g.advance * k;
  }
  s.lo = glm::vec2(1e9f);
  s.hi = glm::vec2(-1e9f);
  for (auto& pl : placed) {
    s.lo = glm::min(s.lo, pl.lo);
    s.hi = glm::max(s.hi, pl.hi);
  }
  const int aw = font->atlasWidth(), ah = font->atlasHeight();
  const uint8_t* atlas = font->atlas().data();
  s.coverage = [placed, aw, ah, atlas](glm::vec2 q) {
    float cov = 0;
    for (const auto& pl : placed) {
      if (q.x < pl.lo.x || q.y < pl.lo.y || q.x > pl.hi.x || q.y > pl.hi.y) continue;
      const float fu = (q.x - pl.lo.x) / (pl.hi.x - pl.lo.x);
      const float fv = (pl.hi.y - q.y) / (pl.hi.y - pl.lo.y);  // atlas rows run downwards
      // Texel centres lie at half coordinates, so 0.5 comes off before the four neighbours are
      // blended: position 10.5 becomes 10.0 and takes its full weight from texel 10.
      const float tx = (pl.g->u0 + (pl.g->u1 - pl.g->u0) * fu) * float(aw) - 0.5f;
      const float ty = (pl.g->v0 + (pl.g->v1 - pl.g->v0) * fv) * float(ah) - 0.5f;
      const int ix = int(std::floor(tx)), iy = int(std::floor(ty));
      const float ax = tx - float(ix), ay = ty - float(iy);
      const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, aw - 1);
        y = std::clamp(y, 0, ah - 1);
        return float(atlas[std::size_t(y) * aw + x]) / 255.0f;
      };
      const float v = (at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax) * (1 - ay) +
                      (at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax) * ay;
      cov = std::max(cov, v);
    }
    return cov;
  };
  return s;
}

std::vector<uint8_t> SpritePainter::Pixels() const {
  std::vector<uint8_t> out(px_.size() * 4);
  // Clamping comes before the cast, which would wrap values outside 0 to 255; 0.5 gives 127.5 and
  // rounds to 128.
  for (std::size_t i = 0; i < px_.size(); ++i)
    for (int k = 0; k < 4; ++k)
      out[i * 4 + k] = uint8_t(std::lround(std::clamp(px_[i][k], 0.0f, 1.0f) * 255.0f));
  return out;
}

}  // namespace gl
