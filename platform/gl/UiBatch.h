#pragma once
// The frame's UI geometry: every rounded rectangle, shadow, sprite and glyph becomes one quad in
// one vertex array; neighbouring quads of the same program are drawn with one call.
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/Shaders.h"

namespace gl {

struct UiVertex {
  float x, y;        // pixels
  float lx, ly;      // offset from the shape's centre, pixels
  float hx, hy;      // shape half size, pixels
  float u, v;        // texture coordinates
  uint8_t color[4];
  uint8_t outline[4];
  float radius, outlineWidth, shadow, softness;
  float fill, sharp, grey, unused;
};

// What every quad of a subtree shares: the pressed-button squeeze, darkening and greying.
struct UiLook {
  float scale = 1;          // pixel positions map to p * scale + offset
  glm::vec2 offset{0};
  float darken = 1;         // colour multiplier
  float grey = 0;           // 0..1
  float alpha = 1;
  glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
};

struct UiRectPx {
  glm::vec2 min{0}, size{0};
  glm::vec2 centre() const { return min + size * 0.5f; }
  // The whole pixels it covers, [min, max) in x and y: a pixel is in when its centre is, as for a
  // drawn rectangle. Empty when max <= min on either axis.
  glm::ivec2 FirstPixel() const { return {int(std::ceil(min.x - 0.5f)), int(std::ceil(min.y - 0.5f))}; }
  glm::ivec2 EndPixel() const {
    return {int(std::ceil(min.x + size.x - 0.5f)), int(std::ceil(min.y + size.y - 0.5f))};
  }
};

// Consecutive quads drawn by one program.
struct UiRun {
  UiProgram program;
  std::size_t firstQuad, quadCount;
};

class UiBatch {
 public:
  void Clear() {
    vertices_.clear();
    runs_.clear();
  }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiRun>& runs() const { return runs_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }

  // A rounded rectangle (optionally outlined), turned by `angleDeg` about `pivot`.
  // `fillMethod` 1 = horizontal, 2 = vertical, 3 = radial with `fillAmount` 0..1.
  void RoundRect(const UiLook& look, const UiRectPx& r, float radius, glm::vec4 color, glm::vec4 outline,
                 float outlineWidth, int fillMethod = 0, float fillAmount = 1, float angleDeg = 0,
                 glm::vec2 pivot = glm::vec2(0));
  // A soft shadow shaped like the rounded rectangle. `hole` > 0 leaves out the middle (that far in
  // from the edges), where an opaque caster hides the shadow anyway.
  void Shadow(const UiLook& look, const UiRectPx& r, float radius, float blur, glm::vec4 color, float hole = 0);
  // A sprite region (u0, v0 top-left; u1, v1 bottom-right) over the rectangle.
  void Sprite(const UiLook& look, const UiRectPx& r, glm::vec4 uv, glm::vec4 color, int fillMethod = 0,
              float fillAmount = 1, float angleDeg = 0, glm::vec2 pivot = glm::vec2(0));
  // One glyph quad: rectangle in pixels, atlas coordinates, edge sharpness, outline in texels.
  void Glyph(const UiLook& look, const UiRectPx& r, glm::vec4 uv, glm::vec4 color, glm::vec4 outline,
             float outlineTexels, float sharp);

 private:
  struct Corner {
    glm::vec2 pos, local, uv;
  };
  void Push(UiProgram program, const UiLook& look, const Corner (&c)[4], glm::vec2 half, glm::vec4 color,
            glm::vec4 outline, glm::vec4 params, glm::vec4 extra);
  std::vector<UiVertex> vertices_;
  std::vector<UiRun> runs_;
};

}  // namespace gl
