/*
 * Walks the scene's canvases and turns their elements into quads, back to front. Build sets the
 * per-frame state and sorts the canvases; Visit then draws each object before its children,
 * converting canvas units to pixels and handing the look down by value. Text goes through one
 * reused layout, so each layout must be emitted before the next is made. Large opaque panels are
 * also reported as occluders when the caller asks for them.
 */
#include "platform/gl/UiPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/gl/Font.h"
#include "platform/gl/SpriteAtlas.h"

namespace gl {
namespace {

// Applied once per pressed button, so nested pressed buttons multiply.
constexpr float kPressedScale = 0.94f;
constexpr float kPressedDarken = 0.82f;
constexpr float kDisabledGrey = 0.8f;

// These are the numbers UiBatch takes as `fillMethod`; 0 draws the whole shape.
int FillCode(engine::FillMethod m) {
  switch (m) {
    case engine::FillMethod::Horizontal: return 1;
    case engine::FillMethod::Vertical: return 2;
    case engine::FillMethod::Radial: return 3;
    case engine::FillMethod::None: break;
  }
  return 0;
}

// The element's own turn about z, in degrees (spinning glows and rays).
float ZAngle(const engine::Object& o) {
  const glm::quat& q = o.transform.localRotation;
  // An almost unturned element returns exactly 0, which lets UiBatch skip the rotation and
  // DrawImage treat the panel as an upright occluder. The z part is the sine of half the angle, so
  // 1e-6 is about 0.0001 degrees.
  if (std::fabs(q.x) > 1e-4f || std::fabs(q.y) > 1e-4f || std::fabs(q.z) > 1e-6f)
    return glm::degrees(glm::roll(q));
  return 0;
}

}  // namespace

// Appends to `out` without clearing it, while `occluders` is emptied first and may be null.
void UiPass::Build(engine::Scene& scene, double seconds, UiBatch* out, std::vector<UiRectPx>* occluders) {
  out_ = out;
  occluders_ = occluders;
  if (occluders_) occluders_->clear();
  seconds_ = seconds;
  pixelsPerUnit_ = engine::Canvas::ScaleFactor();
  // Two percent of the screen: 41472 pixels at 1920 by 1080.
  minOccluderArea_ = float(engine::Screen::width()) * float(engine::Screen::height()) * 0.02f;
  std::vector<engine::Object*> canvases;
  // Only roots are searched; a canvas further down is drawn as part of its root's tree.
  for (auto& root : scene.roots())
    if (root->activeSelf() && root->GetComponent<engine::Canvas>()) canvases.push_back(root.get());
  // A stable sort keeps canvases with equal sortingOrder in scene order, so their overlap does not
  // change between frames.
  std::stable_sort(canvases.begin(), canvases.end(), [](engine::Object* a, engine::Object* b) {
    return a->GetComponent<engine::Canvas>()->sortingOrder < b->GetComponent<engine::Canvas>()->sortingOrder;
  });
  for (engine::Object* c : canvases) Visit(*c, UiLook{});
  // These point at the caller's objects and hold only during Build.
  out_ = nullptr;
  occluders_ = nullptr;
}

// An inactive object hides its whole subtree. One without a RectTransform draws nothing itself but
// still passes the look on to its children.
void UiPass::Visit(engine::Object& o, const UiLook& parentLook) {
  if (!o.activeSelf()) return;
  UiLook look = parentLook;
  if (auto* rt = o.GetComponent<engine::RectTransform>()) {
    const engine::RectTransform::Frame f = rt->WorldFrame();
    const float k = pixelsPerUnit_;
    UiRectPx r;
    r.size = f.size * f.scale * k;
    const glm::vec2 origin = f.origin * k;
    // The origin is the pivot point: with origin 300, size 200 and pivot 0.5, the left edge is at
    // 200.
    r.min = origin - r.size * f.pivot;
    // Lengths such as radii and font sizes follow the vertical scale alone, even when the two axes
    // differ.
    const float scale = std::fabs(f.scale.y) * k;  // pixels per canvas unit inside this element

    if (auto* b = o.GetComponent<engine::Button>(); b && b->enabled()) {
      // Disabled wins over pressed: such a button turns grey and is not squeezed.
      if (!b->interactable) {
        look.grey = std::max(look.grey, kDisabledGrey);
      } else if (b->pressed) {
        // Squeeze about the button's centre, in the coordinates the parent look maps from.
        const glm::vec2 c = r.centre();
        look.scale = parentLook.scale * kPressedScale;
        // Chosen so that the centre stays where the parent look puts it. With centre 100, parent
        // scale 1 and offset 0, the offset is 6, and 100 * 0.94 + 6 = 100.
        look.offset = c * (1.0f - kPressedScale) * parentLook.scale + parentLook.offset;
        look.darken = parentLook.darken * kPressedDarken;
      }
    }
    if (o.GetComponent<engine::Image>()) DrawImage(o, r, scale, ZAngle(o), origin, look);
    if (o.GetComponent<engine::Toggle>()) DrawToggle(o, r, look);
    // On an input field the Text component only supplies the style, so its own string is not
    // drawn.
    if (o.GetComponent<engine::InputField>()) {
      DrawInput(o, r, scale, look);
    } else if (auto* t = o.GetComponent<engine::Text>(); t && t->enabled() && !t->text.empty()) {
      DrawText(t->text, *t, r, scale, look);
    }
  }
  // Children come after their parent, so they lie on top and share its squeeze and greying.
  for (auto& child : o.children()) Visit(*child, look);
}

void UiPass::DrawImage(engine::Object& o, const UiRectPx& r, float scale, float angle, glm::vec2 pivot,
                       const UiLook& look) {
  auto* img = o.GetComponent<engine::Image>();
  if (!img->enabled()) return;
  const int fill = FillCode(img->fillMethod);
  if (!img->sprite.empty()) {
    // A sprite that is found ends the function: corner radius, shadow, outline and occluder apply
    // only to plain rectangles.
    if (const SpriteRegion* s = sprites_.Find(img->sprite)) {
      UiRectPx box = r;
      if (img->preserveAspect) {
        // The sprite goes into a centred square: in a 300 by 120 box the side is 120, with 90 left
        // free at each end.
        const float side = std::min(r.size.x, r.size.y);
        box.min = r.centre() - side * 0.5f;
        box.size = glm::vec2(side);
      }
      out_->Sprite(look, box, {s->u0, s->v0, s->u1, s->v1}, img->color, fill, img->fillAmount, angle, pivot);
      return;
    }
    // insert reports true only for a new name, so a missing sprite is logged once, not every
    // frame.
    if (warnedSprites_.insert(img->sprite).second)
      engine::Log::Warning("sprite '" + img->sprite + "' does not exist; drawing a plain rectangle");
  }
  const float radius = img->cornerRadius * scale;
  // A turned or partly filled panel does not cover its whole rectangle. A panel with a fill method
  // never counts, even when full.
  const bool opaque = img->color.a >= 0.999f && fill == 0 && angle == 0;
  if (img->shadow && img->color.a > 0) {
    const float drop = 7.0f * scale;
    UiRectPx sh = r;
    sh.min.y -= drop;
    // Under an opaque caster only the rim of the shadow shows.
    const float hole = opaque ? radius + drop + 2.0f : 0.0f;
    // Drawn before the panel so that it lies beneath. The hole is measured from the lowered
    // shadow, so it must exceed the drop and clear the rounded corners; radius 10 and drop 7 give
    // 19.
    out_->Shadow(look, sh, radius, 12.0f * scale, glm::vec4(0.1f, 0.08f, 0.2f, 0.32f * img->color.a), hole);
  }
  // Large opaque panels hide the world behind them: remember their inner part.
  if (opaque && occluders_ && look.scale == 1.0f) {
    // Moves in past the rounding, so no corner where the world shows through is marked as hidden.
    const float inset = radius + 1.0f;
    UiRectPx inner{r.min + inset, r.size - 2.0f * inset};
    if (inner.size.x > 0 && inner.size.y > 0 && inner.size.x * inner.size.y >= minOccluderArea_)
      occluders_->push_back({look.Apply(inner.min), inner.size});
  }
  out_->RoundRect(look, r, radius, img->color, img->outlineColor, img->outlineWidth * scale, fill, img->fillAmount,
                  angle, pivot);
}

// Glyph boxes are in bake pixels relative to the pen and baseline; layout.scale turns them into
// screen pixels.
void UiPass::EmitGlyphs(const TextLayout& layout, glm::vec4 color, glm::vec4 outline, float sizePx,
                        const UiLook& look) {
  const float s = layout.scale;
  const float sharp = std::max(1.0f, s);
  float outlineTexels = 0;
  if (outline.a > 0) {
    const float px = std::max(1.5f, sizePx * 0.07f);
    // Converts the width to atlas texels and keeps it inside the glyph's padding. Size 40 gives
    // 2.8 pixels, which at scale 0.5 is 5.6 texels before the cap.
    outlineTexels = std::min(px / s, float(Font::kPadding - 1));
  }
  // Glyph cells carry room for outlines; plain text leaves it out (less to fill), keeping one
  // texel for filtering.
  const float pad = outlineTexels > 0 ? 0.0f : float(Font::kPadding - 1);
  // The same margin leaves the texture coordinates and the quad, so the glyph keeps its size on
  // screen.
  const float du = pad / float(font_.atlasWidth()), dv = pad / float(font_.atlasHeight());
  for (const PlacedGlyph& pg : layout.glyphs) {
    const Glyph& g = *pg.glyph;
    UiRectPx q;
    q.min = {pg.penX + (g.x0 + pad) * s, pg.baseline + (g.y0 + pad) * s};
    q.size = {(g.x1 - g.x0 - 2 * pad) * s, (g.y1 - g.y0 - 2 * pad) * s};
    out_->Glyph(look, q, {g.u0 + du, g.v0 + dv, g.u1 - du, g.v1 - dv}, color, outline, outlineTexels, sharp);
  }
}

void UiPass::DrawText(const std::string& text, const engine::Text& t, const UiRectPx& r, float scale,
                      const UiLook& look) {
  // Transparent text with a visible outline is still drawn.
  if (t.color.a <= 0 && t.outlineColor.a <= 0) return;
  TextStyle style;
  style.sizePx = t.fontSize * scale;
  // A minimum above the wanted size is lowered to it, so the shrinking range is never inverted.
  style.minSizePx = std::min(t.minFontSize, t.fontSize) * scale;
  style.align = t.align;
  style.wrap = t.wrap;
  LayoutText(font_, text, {r.min.x, r.min.y, r.size.x, r.size.y}, style, &layout_);
  // Passes the size after shrinking, so the outline thins along with the text.
  EmitGlyphs(layout_, t.color, t.outlineColor, layout_.scale * Font::kBakePixels, look);
}

void UiPass::DrawInput(engine::Object& o, const UiRectPx& r, float scale, const UiLook& look) {
  auto* field = o.GetComponent<engine::InputField>();
  if (!field->enabled()) return;
  // A field that is not interactable shows neither the focus colour nor the caret.
  const bool focused = field->focused && field->interactable;
  // The field draws its own background only when it has no Image component; a disabled Image still
  // counts as one.
  if (!o.GetComponent<engine::Image>()) {
    const float radius = std::min(r.size.y * 0.5f, 28.0f * scale);
    out_->Shadow(look, {r.min - glm::vec2(0, 4.0f * scale), r.size}, radius, 8.0f * scale, {0.1f, 0.08f, 0.2f, 0.25f});
    out_->RoundRect(look, r, radius, {1, 1, 1, 1}, focused ? glm::vec4(0.26f, 0.55f, 0.98f, 1) : glm::vec4(0.8f, 0.83f, 0.89f, 1),
                    (focused ? 5.0f : 3.0f) * scale);
  }
  engine::Text fallback;
  // Half the height in canvas units: a field 80 high gets 40, and from 120 up the size stays at
  // 60.
  fallback.fontSize = std::min(r.size.y / scale * 0.5f, 60.0f);
  fallback.minFontSize = std::min(fallback.fontSize, 22.0f);
  fallback.color = {0.23f, 0.25f, 0.35f, 1};
  const engine::Text* style = o.GetComponent<engine::Text>();
  if (!style || !style->enabled()) style = &fallback;
  const float pad = 20.0f * scale;
  // Keeps at least one pixel of width when the padding would use up a narrow field.
  const UiRectPx inner{{r.min.x + pad, r.min.y}, {std::max(1.0f, r.size.x - 2 * pad), r.size.y}};
  TextStyle ts;
  ts.sizePx = style->fontSize * scale;
  ts.minSizePx = std::min(style->minFontSize, style->fontSize) * scale;
  ts.align = style->align;
  ts.keepEnd = focused;  // while typing, the end of the text (and the caret) stays in view
  LayoutText(font_, field->text(), {inner.min.x, inner.min.y, inner.size.x, inner.size.y}, ts, &layout_);
  EmitGlyphs(layout_, style->color, style->outlineColor, layout_.scale * Font::kBakePixels, look);
  // The caret blinks: shown for the first 0.53 seconds of every 1.06.
  if (focused && std::fmod(seconds_, 1.06) < 0.53) {
    const float h = layout_.scale * Font::kBakePixels * 0.85f;
    // Empty text has no last glyph to follow, so the caret stands at the left edge, or in the
    // centre for the other alignments.
    const float x = field->text().empty() ? (ts.align == engine::TextAlign::Left ? inner.min.x : r.centre().x)
                                          : layout_.endX + 2.0f * scale;
    const float w = std::max(2.0f, 4.0f * scale);
    // Caps the caret's left edge at the end of the inner box when the text fills it.
    out_->RoundRect(look, {{std::min(x, inner.min.x + inner.size.x), r.centre().y - h * 0.5f}, {w, h}}, w * 0.5f,
                    {0.26f, 0.55f, 0.98f, 1}, glm::vec4(0), 0);
  }
}

void UiPass::DrawToggle(engine::Object& o, const UiRectPx& r, const UiLook& look) {
  auto* toggle = o.GetComponent<engine::Toggle>();
  if (!toggle->enabled()) return;
  // The largest pill of 1.8 to 1 that fits: a 90 by 60 rectangle gives height 50 and width 90.
  const float h = std::min(r.size.y, r.size.x / 1.8f);
  const float w = h * 1.8f;
  const UiRectPx pill{r.centre() - glm::vec2(w, h) * 0.5f, {w, h}};
  const bool on = toggle->isOn();
  // A copy, so the greying stays on the toggle and does not reach its children.
  UiLook l = look;
  if (!toggle->interactable) l.grey = std::max(l.grey, kDisabledGrey);
  out_->RoundRect(l, pill, h * 0.5f, on ? glm::vec4(0.30f, 0.85f, 0.42f, 1) : glm::vec4(0.78f, 0.8f, 0.85f, 1),
                  {0.17f, 0.18f, 0.26f, 0.35f}, std::max(1.0f, h * 0.04f));
  // The knob's radius leaves a rim inside the pill: at height 50 it is 25 - 4 = 21.
  const float knob = h * 0.5f - std::max(2.0f, h * 0.08f);
  // The centre sits half a height in from either end, concentric with the pill's round cap: at 25
  // when off and 65 when on, for a width of 90.
  const glm::vec2 c(on ? pill.min.x + w - h * 0.5f : pill.min.x + h * 0.5f, pill.centre().y);
  out_->Shadow(l, {c - knob + glm::vec2(0, -h * 0.05f), glm::vec2(knob * 2)}, knob, h * 0.08f, {0, 0, 0, 0.3f});
  out_->RoundRect(l, {c - knob, glm::vec2(knob * 2)}, knob, {1, 1, 1, 1}, glm::vec4(0), 0);
}

}  // namespace gl
