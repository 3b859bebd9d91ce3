#include "platform/gl/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace gl {
namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kMaxAtlasHeight = 1024;
// Punctuation beyond Latin-1 that names and labels commonly carry.
constexpr char32_t kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC};

}  // namespace

struct Font::Face {
  stbtt_fontinfo info;
};

Font::Font() = default;
Font::~Font() = default;

bool Font::LoadFile(const std::string& path, std::string* error, Rasterise when) {
  // Through stdio: a stream here would link the whole of the C++ locale into the web build.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) {
    if (error) *error = "font not found: " + path;
    return false;
  }
  // Read at its size: the face is kept (for kerning), and a grown buffer would be up to twice as
  // large.
  const long size = std::fseek(in.get(), 0, SEEK_END) == 0 ? std::ftell(in.get()) : -1;
  std::vector<unsigned char> bytes(size > 0 && std::fseek(in.get(), 0, SEEK_SET) == 0 ? std::size_t(size) : 0);
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size()) bytes.clear();
  if (bytes.empty()) {
    if (error) *error = "font file is empty: " + path;
    return false;
  }
  return LoadMemory(std::move(bytes), error, when);
}

bool Font::LoadMemory(std::vector<unsigned char> ttf, std::string* error, Rasterise when) {
  ttf_ = std::move(ttf);
  waiting_.clear();
  waitingLeft_ = nextWaiting_ = 0;
  changedTop_ = changedEnd_ = 0;
  face_ = std::make_unique<Face>();
  const int offset = stbtt_GetFontOffsetForIndex(ttf_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face_->info, ttf_.data(), offset)) {
    face_.reset();
    if (error) *error = "not a TrueType font";
    return false;
  }
  return Bake(when, error);
}

bool Font::Bake(Rasterise when, std::string* error) {
  stbtt_fontinfo& info = face_->info;
  scale_ = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = float(asc) * scale_;
  descent_ = float(desc) * scale_;
  int x0, y0, x1, y1;
  capHeight_ = stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1) ? float(y1) * scale_ : ascent_ * 0.8f;

  // Shelf packing into a fixed-width atlas: the glyphs' places first, then an image of the
  // height they take, then their pixels (now, or as each is first drawn).
  atlasW_ = kAtlasWidth;
  atlasH_ = kMaxAtlasHeight;
  int penX = 1, penY = 1, rowH = 0;
  for (char32_t cp = 0; cp < 256; ++cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    if (!PlaceGlyph(cp, &latin1_[cp], &penX, &penY, &rowH)) {
      if (error) *error = "font atlas is full";
      return false;
    }
  }
  for (char32_t cp : kExtras) {
    if (!stbtt_FindGlyphIndex(&info, int(cp))) continue;
    Glyph g;
    if (PlaceGlyph(cp, &g, &penX, &penY, &rowH)) extra_[cp] = g;
  }
  // The fallback box takes the place of a capital letter.
  const int boxW = int(std::lround(kBakePixels * 0.5f)) + 2 * kPadding;
  const int boxH = int(std::lround(capHeight_)) + 2 * kPadding;
  if (penX + boxW >= atlasW_) {
    penX = 1;
    penY += rowH + 1;
    rowH = 0;
  }
  const bool boxFits = penY + boxH < atlasH_;
  const int boxX = penX, boxY = penY;
  if (boxFits) rowH = std::max(rowH, boxH);

  // The rows used, rounded up to a multiple of 64 so that the mipmap levels a glyph is drawn
  // from halve evenly (the driver keeps every row, with its chain, resident).
  const int used = penY + rowH + 1;
  const int h = std::min(kMaxAtlasHeight, std::max(64, (used + 63) / 64 * 64));
  for (auto& g : latin1_) {
    g.v0 = g.v0 * atlasH_ / h;
    g.v1 = g.v1 * atlasH_ / h;
  }
  for (auto& [cp, g] : extra_) {
    g.v0 = g.v0 * atlasH_ / h;
    g.v1 = g.v1 * atlasH_ / h;
  }
  atlasH_ = h;
  atlas_.assign(std::size_t(atlasW_) * atlasH_, 0);

  if (boxFits) {
    const int bw = boxW - 2 * kPadding, bh = boxH - 2 * kPadding, t = std::max(3, bw / 8);
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        const bool edge = x < t || y < t || x >= bw - t || y >= bh - t;
        if (edge) atlas_[std::size_t(boxY + kPadding + y) * atlasW_ + boxX + kPadding + x] = 255;
      }
    box_.visible = true;
    box_.advance = float(bw) + kBakePixels * 0.12f;
    box_.x0 = kBakePixels * 0.06f - kPadding;
    box_.x1 = box_.x0 + float(boxW);
    box_.y0 = -float(kPadding);
    box_.y1 = float(bh + kPadding);
    box_.u0 = float(boxX) / atlasW_;
    box_.u1 = float(boxX + boxW) / atlasW_;
    box_.v0 = float(boxY) / atlasH_;  // atlas row 0 is the top of the glyph
    box_.v1 = float(boxY + boxH) / atlasH_;
  }

  waitingLeft_ = waiting_.size();
  if (when == Rasterise::AtLoad) {
    // Every glyph now; then none is waiting, and Ink never writes (painters on other threads
    // read the atlas).
    while (InkNext()) {
    }
    waiting_.clear();
    for (auto& g : latin1_) g.ink = -1;
    for (auto& [cp, g] : extra_) g.ink = -1;
    changedTop_ = changedEnd_ = 0;
  }
  return true;
}

bool Font::PlaceGlyph(char32_t cp, Glyph* out, int* penX, int* penY, int* rowH) {
  stbtt_fontinfo& info = face_->info;
  const int index = stbtt_FindGlyphIndex(&info, int(cp));
  if (index == 0 && cp != ' ') {
    *out = Glyph{};  // not in the font: Get() hands out the box
    return true;
  }
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
  Glyph g;
  g.advance = float(advance) * scale_;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale_, scale_, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) {
    g.visible = false;
    *out = g;
    return true;
  }
  const int cellW = w + 2 * kPadding, cellH = h + 2 * kPadding;
  if (*penX + cellW >= atlasW_) {
    *penX = 1;
    *penY += *rowH + 1;
    *rowH = 0;
  }
  if (*penY + cellH >= atlasH_) return false;
  g.ink = int(waiting_.size());
  waiting_.push_back({index, *penX + kPadding, *penY + kPadding, w, h, false});
  g.visible = true;
  // stb's box has y down from the baseline; ours has y up.
  g.x0 = float(x0 - kPadding);
  g.x1 = float(x1 + kPadding);
  g.y0 = float(-y1 - kPadding);
  g.y1 = float(-y0 + kPadding);
  g.u0 = float(*penX) / atlasW_;
  g.u1 = float(*penX + cellW) / atlasW_;
  g.v0 = float(*penY) / atlasH_;
  g.v1 = float(*penY + cellH) / atlasH_;
  *out = g;
  *penX += cellW + 1;
  *rowH = std::max(*rowH, cellH);
  return true;
}

void Font::Ink(const Glyph& g) const {
  if (g.ink >= 0) InkAt(std::size_t(g.ink));
}

void Font::InkAt(std::size_t i) const {
  if (i >= waiting_.size()) return;
  Waiting& w = waiting_[i];
  if (w.done || atlas_.empty() || !face_) return;
  stbtt_MakeGlyphBitmap(&face_->info, atlas_.data() + std::size_t(w.y) * atlasW_ + w.x, w.w, w.h,
                        atlasW_, scale_, scale_, w.index);
  w.done = true;
  --waitingLeft_;
  if (changedEnd_ <= changedTop_) {
    changedTop_ = w.y;
    changedEnd_ = w.y + w.h;
  } else {
    changedTop_ = std::min(changedTop_, w.y);
    changedEnd_ = std::max(changedEnd_, w.y + w.h);
  }
}

bool Font::InkNext() {
  while (nextWaiting_ < waiting_.size() && waiting_[nextWaiting_].done) ++nextWaiting_;
  if (nextWaiting_ >= waiting_.size() || atlas_.empty()) return false;
  InkAt(nextWaiting_);
  return true;
}

bool Font::TakeChangedRows(int* top, int* end) {
  if (changedEnd_ <= changedTop_) return false;
  *top = changedTop_;
  *end = changedEnd_;
  changedTop_ = changedEnd_ = 0;
  return true;
}

bool Font::Has(char32_t cp) const {
  if (cp < 256) return latin1_[cp].visible || latin1_[cp].advance > 0;
  return extra_.count(cp) != 0;
}

const Glyph& Font::Get(char32_t cp) const {
  if (cp < 256) {
    const Glyph& g = latin1_[cp];
    if (g.visible || g.advance > 0) return g;
    return box_;
  }
  auto it = extra_.find(cp);
  return it != extra_.end() ? it->second : box_;
}

float Font::Kerning(char32_t left, char32_t right) const {
  if (!face_ || !Has(left) || !Has(right)) return 0;
  const uint64_t key = (uint64_t(left) << 32) | uint64_t(right);
  auto it = kernCache_.find(key);
  if (it != kernCache_.end()) return it->second;
  const float k = float(stbtt_GetCodepointKernAdvance(&face_->info, int(left), int(right))) * scale_;
  if (kernCache_.size() < 65536) kernCache_[key] = k;
  return k;
}

}  // namespace gl
