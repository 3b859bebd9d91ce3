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
};

class Font {
 public:
  static constexpr float kBakePixels = 72.0f;  // ascent - descent at bake size
  static constexpr int kPadding = 8;           // texels around each glyph (outlines grow into it)

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool LoadFile(const std::string& path, std::string* error);
  bool LoadMemory(std::vector<unsigned char> ttf, std::string* error);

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
  bool Bake(std::string* error);
  bool BakeGlyph(char32_t cp, Glyph* out, int* penX, int* penY, int* rowH);
  void BakeBox();

  std::unique_ptr<Face> face_;
  std::vector<unsigned char> ttf_;
  Glyph latin1_[256];
  std::unordered_map<char32_t, Glyph> extra_;
  Glyph box_;
  float ascent_ = 0, descent_ = 0, capHeight_ = 0;
  float scale_ = 1;
  int atlasW_ = 0, atlasH_ = 0;
  std::vector<uint8_t> atlas_;
  mutable std::unordered_map<uint64_t, float> kernCache_;
};

}  // namespace gl
