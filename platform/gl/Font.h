#pragma once
// The UI font: a TrueType face baked once at start-up into a high-resolution coverage atlas
// (drawn with mipmaps and linear filtering, so text stays crisp from small labels to headings).
// Latin-1 and a few common punctuation marks are baked; every other code point draws as a box.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gl {

struct Glyph {
  float advance = 0;                  // bake pixels
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline (y up), padding included
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates (v0 at y1)
  bool visible = false;               // has ink (space has not)
  int ink = -1;                       // its pixels waiting to be rasterised (Font::Ink); -1: in the atlas
};

class Font {
 public:
  static constexpr float kBakePixels = 72.0f;  // ascent - descent at bake size
  static constexpr int kPadding = 8;           // texels around each glyph (outlines grow into it)

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // When the glyphs' pixels are rasterised: all while loading, or each when it is first drawn
  // (Ink) and the rest a few at a time (InkNext), so that a start on one thread is not held up by
  // glyphs its first frame does not show. The layout of the atlas is the same either way.
  enum class Rasterise { AtLoad, WhenDrawn };
  bool LoadFile(const std::string& path, std::string* error, Rasterise when = Rasterise::AtLoad);
  bool LoadMemory(std::vector<unsigned char> ttf, std::string* error, Rasterise when = Rasterise::AtLoad);

  // Puts the glyph's pixels into the atlas if they are not there yet: a cache filled on demand,
  // hence const. Call before the atlas is read for it. Does nothing once the atlas is released.
  void Ink(const Glyph& g) const;
  // Rasterises one more glyph that is still waiting; false when none is left.
  bool InkNext();
  bool AllInked() const { return waitingLeft_ == 0; }
  // The atlas rows [top, end) whose pixels changed since the last call; false when none did.
  bool TakeChangedRows(int* top, int* end);

  // The glyph for a code point; the fallback box when the font has none.
  const Glyph& Get(char32_t cp) const;
  bool Has(char32_t cp) const;
  float Kerning(char32_t left, char32_t right) const;  // bake pixels
  float ascent() const { return ascent_; }                // bake pixels above the baseline
  float descent() const { return descent_; }              // bake pixels below (negative)
  float capHeight() const { return capHeight_; }

  int atlasWidth() const { return atlasW_; }
  int atlasHeight() const { return atlasH_; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }
  // Drops the atlas pixels once they are on the GPU (metrics and glyph boxes stay).
  void ReleaseAtlas() { std::vector<uint8_t>().swap(atlas_); }

 private:
  struct Face;
  bool Bake(Rasterise when, std::string* error);
  void InkAt(std::size_t waiting) const;
  bool PlaceGlyph(char32_t cp, Glyph* out, int* penX, int* penY, int* rowH);

  std::unique_ptr<Face> face_;
  std::vector<unsigned char> ttf_;
  Glyph latin1_[256];
  std::unordered_map<char32_t, Glyph> extra_;
  Glyph box_;
  float ascent_ = 0, descent_ = 0, capHeight_ = 0;
  float scale_ = 1;
  int atlasW_ = 0, atlasH_ = 0;
  mutable std::vector<uint8_t> atlas_;  // filled in by Ink as glyphs are first drawn
  mutable std::unordered_map<uint64_t, float> kernCache_;
  // Glyphs laid out in the atlas whose pixels wait (Rasterise::WhenDrawn).
  struct Waiting {
    int index;       // the face's glyph
    int x, y, w, h;  // where its pixels go in the atlas
    bool done;
  };
  mutable std::vector<Waiting> waiting_;
  mutable std::size_t waitingLeft_ = 0;
  std::size_t nextWaiting_ = 0;  // InkNext's place
  mutable int changedTop_ = 0, changedEnd_ = 0;
};

}  // namespace gl
