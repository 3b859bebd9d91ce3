#pragma once
// A tiny vector painter for the procedural sprites: shapes given as signed distance functions in
// unit coordinates (0..1, y up) are anti-aliased into a premultiplied RGBA cell. A group of shapes
// can share one outline drawn around their union, which gives icons their sticker look.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace gl {

class Font;

// Colour as a function of the point (solid, gradients).
using Paint = std::function<glm::vec4(glm::vec2)>;
Paint Solid(glm::vec4 c);
Paint Solid(uint32_t rgb, float alpha = 1.0f);
// Vertical gradient from `bottom` at y0 to `top` at y1.
Paint VGrad(uint32_t top, uint32_t bottom, float y0, float y1);
glm::vec4 Rgb(uint32_t rgb, float alpha = 1.0f);

struct Shape {
  std::function<float(glm::vec2)> sdf;       // distance (unit coords), negative inside
  std::function<float(glm::vec2)> coverage;  // or coverage 0..1 (stamped text)
  glm::vec2 lo{0}, hi{1};                    // bounds
  Paint paint;
  float softness = 0;  // extra edge blur (unit coords)
  bool erase = false;  // cut a hole instead of painting
};

// Shape builders. `angle` is in degrees, counter-clockwise about the shape's centre.
Shape Circle(glm::vec2 c, float r, Paint p);
Shape Ellipse(glm::vec2 c, glm::vec2 radii, Paint p, float angle = 0);
Shape Box(glm::vec2 c, glm::vec2 half, float radius, Paint p, float angle = 0);
Shape Capsule(glm::vec2 a, glm::vec2 b, float r, Paint p);
Shape Polyline(std::vector<glm::vec2> points, float r, Paint p);
Shape Polygon(std::vector<glm::vec2> points, Paint p);
Shape Ring(glm::vec2 c, float r, float width, Paint p);
std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int points, float angle = 90);
std::vector<glm::vec2> ArcPoints(glm::vec2 c, float r, float fromDeg, float toDeg, int steps = 16);

class SpritePainter {
 public:
  SpritePainter(int size, const Font* font);
  int size() const { return size_; }
  void Clear();

  // Transform applied to shapes added from now on (translate, rotate, uniform scale).
  void SetTransform(glm::vec2 offset, float angleDeg, float scale);
  void ResetTransform() { SetTransform({0, 0}, 0, 1); }

  void Draw(const Shape& s);
  // Draws the shapes with one outline of `width` around their union, then the shapes.
  void DrawOutlined(const std::vector<Shape>& shapes, float width, glm::vec4 outline);
  // Text from the UI font, centred at `c`, `height` tall (cap height), with optional outline.
  Shape TextShape(const std::string& text, glm::vec2 c, float height, Paint p) const;

  // Premultiplied RGBA, top row first.
  std::vector<uint8_t> Pixels() const;

 private:
  Shape Transformed(const Shape& s) const;
  void Composite(const std::function<float(glm::vec2)>& coverage, glm::vec2 lo, glm::vec2 hi,
                 const Paint& paint, bool erase);

  int size_;
  const Font* font_;
  std::vector<glm::vec4> px_;
  glm::vec2 offset_{0};
  float angle_ = 0, scale_ = 1;
};

}  // namespace gl
