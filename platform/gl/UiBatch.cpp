/*
 * Turns rounded rectangles, shadows, sprites and glyphs into quads for the shaders. Each shape
 * function works out corner positions, offsets from the shape's centre and texture coordinates,
 * and Push applies the look and appends four vertices. Quads keep call order, so later shapes draw
 * over earlier ones, and a run grows until a quad needs another program.
 */
#include "platform/gl/UiBatch.h"

#include <algorithm>
#include <cmath>


namespace gl {
namespace {

// Clamps before converting, since a value outside 0..1 would wrap in a byte; 0.5 becomes 127.5 and
// rounds to 128.
void ToBytes(glm::vec4 c, uint8_t (&out)[4]) {
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

// Turns counter-clockwise with y up: (1, 0) about the origin by 90 degrees gives (0, 1).
glm::vec2 Turn(glm::vec2 p, glm::vec2 pivot, float deg) {
  if (deg == 0) return p;
  const float a = deg * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
  const glm::vec2 d = p - pivot;
  return pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

}  // namespace

// `params` holds radius, outline width, shadow flag and softness; `extra` holds fill, sharpness
// and grey. Lengths in pixels are scaled along with the positions, so a squeezed shape keeps its
// proportions.
void UiBatch::Push(UiProgram program, const UiLook& look, const Corner (&c)[4], glm::vec2 half, glm::vec4 color,
                   glm::vec4 outline, glm::vec4 params, glm::vec4 extra) {
  const float k = look.scale;
  // Must run before the vertices are appended: quadCount() is then the index of this quad. With 12
  // vertices stored, a new run starts at quad 3.
  if (runs_.empty() || runs_.back().program != program) runs_.push_back({program, quadCount(), 0});
  ++runs_.back().quadCount;
  const bool glyph = program != UiProgram::Shape;
  color = glm::vec4(glm::vec3(color) * look.darken, color.a * look.alpha);
  outline = glm::vec4(glm::vec3(outline) * look.darken, outline.a * look.alpha);
  for (const Corner& corner : c) {
    UiVertex v;
    const glm::vec2 p = look.Apply(corner.pos);
    v.x = p.x;
    v.y = p.y;
    v.lx = corner.local.x * k;
    v.ly = corner.local.y * k;
    v.hx = half.x * k;
    v.hy = half.y * k;
    v.u = corner.uv.x;
    v.v = corner.uv.y;
    ToBytes(color, v.color);
    ToBytes(outline, v.outline);
    v.radius = params.x * k;
    v.outlineWidth = glyph ? params.y : params.y * k;  // glyph outlines are in atlas texels
    v.shadow = params.z;
    v.softness = params.w * k;
    v.fill = extra.x;
    v.sharp = extra.y;
    v.grey = std::max(extra.z, look.grey);
    v.unused = 0;
    vertices_.push_back(v);
  }
}

void UiBatch::RoundRect(const UiLook& look, const UiRectPx& r, float radius, glm::vec4 color, glm::vec4 outline,
                        float outlineWidth, int fillMethod, float fillAmount, float angleDeg, glm::vec2 pivot) {
  if (r.size.x <= 0 || r.size.y <= 0) return;
  if (color.a <= 0 && (outline.a <= 0 || outlineWidth <= 0)) return;
  fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod != 0 && fillAmount <= 0) return;
  const glm::vec2 half = r.size * 0.5f, c = r.centre();
  // A radius beyond half the shorter side cannot be drawn: a 100 by 40 rectangle stops at 20.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const float m = 1.0f;  // room for the anti-aliased edge
  glm::vec2 lo = -half - m, hi = half + m;
  // Only the far edge moves; `half` stays that of the whole shape, so the remaining part keeps its
  // true outline. At width 200 and fill 0.25 the edge lies at -100 + 50 = -50.
  if (fillMethod == 1 && fillAmount < 1) hi.x = -half.x + r.size.x * fillAmount;
  if (fillMethod == 2 && fillAmount < 1) hi.y = -half.y + r.size.y * fillAmount;
  const glm::vec2 locals[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  Corner q[4];
  for (int i = 0; i < 4; ++i) q[i] = {Turn(c + locals[i], pivot, angleDeg), locals[i], {0, 0}};
  // A radial fill keeps the whole quad and passes the amount on. A full one uses the plain
  // program, so it can join a neighbouring run.
  Push(fillMethod == 3 && fillAmount < 1 ? UiProgram::RadialShape : UiProgram::Shape, look, q, half, color, outline,
       {radius, outline.a > 0 ? outlineWidth : 0.0f, 0, 0}, {fillMethod == 3 ? fillAmount : 1.0f, 1, 0, 0});
}

void UiBatch::Shadow(const UiLook& look, const UiRectPx& r, float radius, float blur, glm::vec4 color, float hole) {
  if (r.size.x <= 0 || r.size.y <= 0 || color.a <= 0) return;
  const glm::vec2 half = r.size * 0.5f, c = r.centre();
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  blur = std::max(blur, 1.0f);
  const glm::vec2 lo = -half - blur, hi = half + blur;
  const glm::vec2 ilo = -half + hole, ihi = half - hole;
  // Each band carries offsets and half size of the whole shadow, so the pieces join into one
  // falloff.
  const auto band = [&](glm::vec2 a, glm::vec2 b) {
    if (b.x <= a.x || b.y <= a.y) return;
    const glm::vec2 locals[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    Corner q[4];
    for (int i = 0; i < 4; ++i) q[i] = {c + locals[i], locals[i], {0, 0}};
    Push(UiProgram::Shape, look, q, half, color, glm::vec4(0), {radius, 0, 1, blur}, {1, 1, 0, 0});
  };
  // A hole that leaves no middle falls back to one quad: at width 40 a hole of 20 puts both inner
  // edges at 0.
  if (hole <= 0 || ihi.x <= ilo.x || ihi.y <= ilo.y) {
    band(lo, hi);
    return;
  }
  // A frame of four bands around the hidden middle.
  band(lo, {hi.x, ilo.y});
  band({lo.x, ihi.y}, hi);
  // The side bands stop at the inner edges; overlapping the top and bottom bands would blend the
  // shadow twice.
  band({lo.x, ilo.y}, {ilo.x, ihi.y});
  band({ihi.x, ilo.y}, {hi.x, ihi.y});
}

void UiBatch::Sprite(const UiLook& look, const UiRectPx& r, glm::vec4 uv, glm::vec4 color, int fillMethod,
                     float fillAmount, float angleDeg, glm::vec2 pivot) {
  if (r.size.x <= 0 || r.size.y <= 0 || color.a <= 0) return;
  fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod != 0 && fillAmount <= 0) return;
  const glm::vec2 half = r.size * 0.5f, c = r.centre();
  float fx = 1, fy = 1;
  if (fillMethod == 1) fx = fillAmount;
  if (fillMethod == 2) fy = fillAmount;
  const glm::vec2 lo = -half, hi(-half.x + r.size.x * fx, -half.y + r.size.y * fy);
  // uv.y runs downwards in the atlas: the bottom edge is uv.w.
  const float u1 = uv.x + (uv.z - uv.x) * fx;
  // Crops the image instead of squashing it: with v from 0.2 (top) to 0.6 (bottom) and fill 0.25,
  // the cut lies at 0.5.
  const float vTop = uv.w + (uv.y - uv.w) * fy;
  const glm::vec2 locals[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const glm::vec2 uvs[4] = {{uv.x, uv.w}, {u1, uv.w}, {u1, vTop}, {uv.x, vTop}};
  Corner q[4];
  for (int i = 0; i < 4; ++i) q[i] = {Turn(c + locals[i], pivot, angleDeg), locals[i], uvs[i]};
  Push(fillMethod == 3 && fillAmount < 1 ? UiProgram::RadialSprite : UiProgram::Sprite, look, q, half, color,
       glm::vec4(0), {0, 0, 0, 0}, {fillMethod == 3 ? fillAmount : 1.0f, 1, 0, 0});
}

void UiBatch::Glyph(const UiLook& look, const UiRectPx& r, glm::vec4 uv, glm::vec4 color, glm::vec4 outline,
                    float outlineTexels, float sharp) {
  const glm::vec2 half = r.size * 0.5f, c = r.centre();
  const glm::vec2 locals[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
  Corner q[4];
  for (int i = 0; i < 4; ++i) q[i] = {c + locals[i], locals[i], uvs[i]};
  // An outline needs both alpha and width; otherwise the plain text program is used and the width
  // is sent as 0.
  const bool outlined = outline.a > 0 && outlineTexels > 0;
  Push(outlined ? UiProgram::OutlinedText : UiProgram::Text, look, q, half, color, outline,
       {0, outlined ? outlineTexels : 0.0f, 0, 0},
       {1, sharp, 0, 0});
}

}  // namespace gl
