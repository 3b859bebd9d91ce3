/*
 * Arranges the named sprites in a grid of square cells and paints each one through a
 * SpritePainter. Layout comes first on both routes: it loads the recipes and fixes the grid, the
 * size and the texture regions. Build then paints everything into pixels_, while a caller of
 * Layout can fetch the cells one by one with PaintNext. Build takes the recipes away, so PaintNext
 * has nothing to paint after it.
 */
#include "platform/gl/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "platform/gl/SpriteArt.h"
#include "platform/gl/SpritePainter.h"

namespace gl {

int SpriteAtlas::ColumnsFor(std::size_t cells) {
  // Every cell is resident with its mipmaps in the driver's memory: an empty one costs as much
  // as a painted one.
  const auto rowsFor = [cells](int columns) { return std::max<std::size_t>(1, (cells + columns - 1) / columns); };
  const auto unevenness = [&](int columns) {
    const std::size_t rows = rowsFor(columns), c = std::size_t(columns);
    return rows > c ? rows - c : c - rows;
  };
  // The widest grid is the fallback: above 256 cells every narrower one needs more than 16 rows
  // and is skipped. For 30 cells, 16 columns waste two cells while 2, 3, 5 and 6 waste none; 5 x 6
  // wins as the squarest, and 6 x 5 comes too late to replace an equal.
  int best = kMaxColumns;
  for (int c = 1; c < kMaxColumns; ++c) {
    if (rowsFor(c) > std::size_t(kMaxColumns)) continue;  // as tall as wide at most
    const std::size_t total = rowsFor(c) * std::size_t(c), bestTotal = rowsFor(best) * std::size_t(best);
    if (total < bestTotal || (total == bestTotal && unevenness(c) < unevenness(best))) best = c;
  }
  return best;
}

void SpriteAtlas::Layout() {
  recipes_ = SpriteRecipes();
  painted_ = 0;
  columns_ = ColumnsFor(recipes_.size());
  const int rows = std::max(1, int((recipes_.size() + columns_ - 1) / columns_));
  width_ = kCell * columns_;
  height_ = kCell * rows;
  regions_.clear();
  for (std::size_t i = 0; i < recipes_.size(); ++i) {
    const int cx = int(i % columns_) * kCell, cy = int(i / columns_) * kCell;
    regions_[recipes_[i].name] = {float(cx) / float(width_), float(cy) / float(height_),
                                  float(cx + kCell) / float(width_), float(cy + kCell) / float(height_)};
  }
}

bool SpriteAtlas::PaintNext(const Font* font, std::vector<uint8_t>* cell, int* x, int* y) {
  if (painted_ >= recipes_.size()) {
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<SpriteRecipe>().swap(recipes_);
    return false;
  }
  const std::size_t i = painted_++;
  SpritePainter painter(kCell, font);
  recipes_[i].draw(painter);
  *cell = painter.Pixels();
  *x = int(i % columns_) * kCell;
  *y = int(i / columns_) * kCell;
  return true;
}

void SpriteAtlas::Build(const Font* font) {
  Layout();
  const std::vector<SpriteRecipe> recipes = std::move(recipes_);
  recipes_.clear();
  pixels_.assign(std::size_t(width_) * height_ * 4, 0);
  // Each worker paints whole cells; cells do not overlap, and the font is only read.
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    SpritePainter painter(kCell, font);
    // The shared counter hands each index to one worker. The painter is reused, so the last
    // recipe's pixels and transform must be wiped first.
    for (std::size_t i = next++; i < recipes.size(); i = next++) {
      painter.Clear();
      painter.ResetTransform();
      recipes[i].draw(painter);
      const std::vector<uint8_t> cell = painter.Pixels();
      const int cx = int(i % columns_) * kCell, cy = int(i / columns_) * kCell;
      for (int y = 0; y < kCell; ++y)
        std::memcpy(&pixels_[(std::size_t(cy + y) * width_ + cx) * 4], &cell[std::size_t(y) * kCell * 4],
                    kCell * 4);
    }
  };
#ifdef __EMSCRIPTEN__
  work();
#else
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < n; ++t) {
    try {
      workers.emplace_back(work);
    } catch (...) {
      break;  // no threads to be had: the calling thread paints the rest
    }
  }
  work();
  // The workers hold references to locals of this function, so it must not return before they end.
  for (auto& w : workers) w.join();
#endif
}

const SpriteRegion* SpriteAtlas::Find(const std::string& name) const {
  auto it = regions_.find(name);
  return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace gl
