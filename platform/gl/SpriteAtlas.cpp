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

void SpriteAtlas::Layout() {
  recipes_ = SpriteRecipes();
  painted_ = 0;
  const int rows = int((recipes_.size() + kColumns - 1) / kColumns);
  width_ = kCell * kColumns;
  height_ = kCell * (rows > 0 ? rows : 1);
  regions_.clear();
  for (std::size_t i = 0; i < recipes_.size(); ++i) {
    const int cx = int(i % kColumns) * kCell, cy = int(i / kColumns) * kCell;
    regions_[recipes_[i].name] = {float(cx) / float(width_), float(cy) / float(height_),
                                  float(cx + kCell) / float(width_), float(cy + kCell) / float(height_)};
  }
}

bool SpriteAtlas::PaintNext(const Font* font, std::vector<uint8_t>* cell, int* x, int* y) {
  if (painted_ >= recipes_.size()) {
    std::vector<SpriteRecipe>().swap(recipes_);
    return false;
  }
  const std::size_t i = painted_++;
  SpritePainter painter(kCell, font);
  recipes_[i].draw(painter);
  *cell = painter.Pixels();
  *x = int(i % kColumns) * kCell;
  *y = int(i / kColumns) * kCell;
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
    for (std::size_t i = next++; i < recipes.size(); i = next++) {
      painter.Clear();
      painter.ResetTransform();
      recipes[i].draw(painter);
      const std::vector<uint8_t> cell = painter.Pixels();
      const int cx = int(i % kColumns) * kCell, cy = int(i / kColumns) * kCell;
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
  for (auto& w : workers) w.join();
#endif
}

const SpriteRegion* SpriteAtlas::Find(const std::string& name) const {
  auto it = regions_.find(name);
  return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace gl
