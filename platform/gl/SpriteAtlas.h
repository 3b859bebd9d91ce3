#pragma once
// All procedural sprites, painted once at start-up into one premultiplied RGBA atlas.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/SpriteArt.h"

namespace gl {

class Font;

struct SpriteRegion {
  float u0, v0, u1, v1;  // v0 = top row
};

class SpriteAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kMaxColumns = 16;  // 2048 texels, the largest texture every GLES 3 gives
  // The columns of the grid for `cells` cells: the fewest empty cells (no more rows than
  // kMaxColumns while they fit), then the squarer grid.
  static int ColumnsFor(std::size_t cells);

  // Paints every sprite; `font` (may be null) lends its glyphs to badges like "x2".
  void Build(const Font* font);
  // Or in steps: the layout (every region, the size; no pixels) ...
  void Layout();
  // ... then one cell at a time, in order: its pixels (kCell x kCell premultiplied RGBA, top row
  // first) and where it goes. False once every cell is painted.
  bool PaintNext(const Font* font, std::vector<uint8_t>* cell, int* x, int* y);
  const SpriteRegion* Find(const std::string& name) const;
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::size_t count() const { return regions_.size(); }
  int columns() const { return columns_; }
  // Drops the painted pixels once they are on the GPU (the regions stay).
  void ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }

 private:
  std::vector<SpriteRecipe> recipes_;  // kept between Layout and the last PaintNext
  std::size_t painted_ = 0;
  std::unordered_map<std::string, SpriteRegion> regions_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0, columns_ = 1;
};

}  // namespace gl
