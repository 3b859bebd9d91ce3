#include "home/FigureSides.h"

#include <algorithm>
#include <cmath>

#include "components/effects/ScreenBounds.h"
#include "core/GameplayManager.h"
#include "core/PlayerUI.h"
#include "core/Pref.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"

namespace {

engine::UiRect ToCanvas(const ScreenBox& b, float k) {
  engine::UiRect r;
  r.min = b.min / k;
  r.size = (b.max - b.min) / k;
  return r;
}

engine::UiRect Union(const engine::UiRect& a, const engine::UiRect& b) {
  const glm::vec2 lo = glm::min(a.min, b.min), hi = glm::max(a.min + a.size, b.min + b.size);
  return {lo, hi - lo};
}

void PlaceAt(engine::Object* o, glm::vec2 canvasPoint, glm::vec2 size) {
  auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  rt->pivot = glm::vec2(0.5f);
  rt->sizeDelta = size;
  rt->SetScreenPosition(canvasPoint * engine::Canvas::ScaleFactor());
}

}  // namespace

glm::mat4 FigureSides::ViewOfFigure() {
  if (!GameplayManager::HasInstance()) return glm::mat4(0.0f);
  GameplayManager* gm = GameplayManager::Instance();
  PlayerUI* figure = gm->mode == GameplayManager::Mode::PVP ? gm->playerPvp.get() : gm->player.get();
  engine::Camera* cam = engine::Camera::main();
  if (!figure || !cam || !figure->nowPref) return glm::mat4(0.0f);
  return cam->ViewMatrix() * figure->nowPref->object()->transform.LocalToWorldMatrix();
}

bool FigureSides::Current(Frame& out) {
  if (!GameplayManager::HasInstance()) return false;
  GameplayManager* gm = GameplayManager::Instance();
  PlayerUI* figure = gm->mode == GameplayManager::Mode::PVP ? gm->playerPvp.get() : gm->player.get();
  engine::Camera* cam = engine::Camera::main();
  if (!figure || !cam || !figure->nowPref) return false;
  const Pref& pref = *figure->nowPref;
  if (!pref.head) return false;
  const ScreenBox head = ProjectShapes(*pref.head, *cam);
  const ScreenBox core = ProjectShapes(*pref.object(), *cam, {pref.Righthand.get(), pref.Lefthand.get()});
  if (!head.valid || !core.valid) return false;
  const float k = engine::Canvas::ScaleFactor();
  if (!(k > 0)) return false;
  out.head = ToCanvas(head, k);
  out.core = Union(ToCanvas(core, k), out.head);
  out.canvas = engine::Canvas::Size();
  return true;
}

glm::vec2 FigureSides::SideRange(const Frame& f, float side, float halfWidth, bool clearOfBody) const {
  const engine::UiRect& body = clearOfBody ? f.core : f.head;
  if (side > 0) {
    const float edgeOfBody = body.min.x + body.size.x + gap;
    return {edgeOfBody + halfWidth, std::min(edgeOfBody + reach, f.canvas.x - edge - halfWidth)};
  }
  const float edgeOfBody = body.min.x - gap;
  return {edgeOfBody - halfWidth, std::max(edgeOfBody - reach, edge + halfWidth)};
}

glm::vec2 FigureSides::GainPlace(const Frame& f, float u, float v, glm::vec2 half) const {
  const float side = u < 0 ? -1.0f : 1.0f;
  const float out = std::clamp(std::fabs(u), 0.0f, 1.0f), up = std::clamp((v + 1.0f) * 0.5f, 0.0f, 1.0f);
  // Beside the body on the drawn side, else on the other; where neither has room (a body as wide
  // as the screen), beside the head at least.
  float x = 0;
  bool placed = false;
  for (const bool clear : {true, false}) {
    for (const float s : {side, -side}) {
      const glm::vec2 r = SideRange(f, s, half.x, clear);
      if (s * (r.y - r.x) < 0) continue;
      x = r.x + (r.y - r.x) * out;
      placed = true;
      break;
    }
    if (placed) break;
  }
  if (!placed) x = SideRange(f, side, half.x, false).x;
  // From the waist to the top of the head, the rise kept under the read-outs.
  const float top = f.canvas.y - topRoom - rise - half.y;
  const float hi = std::min(f.head.min.y + f.head.size.y, top);
  const float lo = std::min(f.core.min.y + f.core.size.y * 0.5f, hi);
  return {x, lo + (hi - lo) * up};
}

float FigureSides::RoomBesideHead(const Frame& f) const {
  const float right = f.canvas.x - edge - (f.head.min.x + f.head.size.x + gap);
  const float left = f.head.min.x - gap - edge;
  return std::max(std::max(right, left), 0.0f);
}

glm::vec2 FigureSides::HintPlace(const Frame& f) const {
  const float half = hintHalo * 0.5f;
  glm::vec2 r = SideRange(f, 1.0f, half, true);
  if (r.y < r.x) {
    const glm::vec2 left = SideRange(f, -1.0f, half, true);
    if (left.y <= left.x) r = left;
  }
  return {r.x, f.core.min.y + f.core.size.y * 0.6f};
}

void FigureSides::LateUpdate() {
  engine::Object* hint = tapHint.get();
  if (!hint || !hint->activeInHierarchy()) {
    hintShown_ = false;
    return;
  }
  // Projecting the body is the dearest thing of a frame; the figure moves slowly, so the hint
  // follows it a few times a second, and at once when it appears or the screen changes shape.
  const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
  if (hintShown_ && screen == hintScreen_ && ++sincePlaced_ < kPlaceEvery) return;
  sincePlaced_ = 0;
  // Nothing moved since the last placement (the camera, the figure, the screen): it stands.
  const glm::mat4 view = ViewOfFigure();
  if (hintShown_ && screen == hintScreen_ && view == hintView_) return;
  Frame f;
  if (!Current(f)) return;
  hintShown_ = true;
  hintScreen_ = screen;
  hintView_ = view;
  const glm::vec2 ring = HintPlace(f);
  PlaceAt(hint->FindChild("Halo"), ring, glm::vec2(hintHalo));
  PlaceAt(hint->FindChild("Ring"), ring, glm::vec2(hintRing));
  // The words over the ring, beside the head, on the ring's side of the figure.
  const float side = ring.x >= f.core.min.x + f.core.size.x * 0.5f ? 1.0f : -1.0f;
  const glm::vec2 r = SideRange(f, side, hintText.x * 0.5f, true);
  const float x = side * (r.y - r.x) >= 0 ? r.x : SideRange(f, side, hintText.x * 0.5f, false).x;
  const float y = std::min(ring.y + hintHalo * 0.5f + hintText.y * 0.5f - 30.0f, f.canvas.y - topRoom - hintText.y * 0.5f);
  PlaceAt(hint->FindChild("Text"), {x, y}, hintText);
}
