// The web page packages the content folder through cmake/WebContent.py, which drops from the
// font what stb_truetype does not read. This checks that the packaged font draws as the
// original does under stb_truetype, the game's font loader: the same glyph for every code point
// of the Basic Multilingual Plane, the same metrics, the same coverage bitmaps at the sizes the
// game bakes and draws, and the same kerning for every pair of glyphs.
//   web_content_font_check ORIGINAL.ttf PACKAGED.ttf
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

bool Read(const char* path, std::vector<unsigned char>* out) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char block[16384];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) out->insert(out->end(), block, block + n);
  std::fclose(f);
  return !out->empty();
}

int failures = 0;
void Fail(const std::string& what) {
  if (++failures <= 20) std::fprintf(stderr, "differs: %s\n", what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ORIGINAL.ttf PACKAGED.ttf\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> original, packaged;
  if (!Read(argv[1], &original) || !Read(argv[2], &packaged)) {
    std::fprintf(stderr, "cannot read %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  stbtt_fontinfo a, b;
  if (!stbtt_InitFont(&a, original.data(), 0) || !stbtt_InitFont(&b, packaged.data(), 0)) {
    std::fprintf(stderr, "stb_truetype does not open one of the fonts\n");
    return 1;
  }
  if (a.numGlyphs != b.numGlyphs) Fail("the number of glyphs");
  int va[3], vb[3];
  stbtt_GetFontVMetrics(&a, &va[0], &va[1], &va[2]);
  stbtt_GetFontVMetrics(&b, &vb[0], &vb[1], &vb[2]);
  if (std::memcmp(va, vb, sizeof va) != 0) Fail("the vertical metrics");
  for (int cp = 0; cp < 0x10000; ++cp)
    if (stbtt_FindGlyphIndex(&a, cp) != stbtt_FindGlyphIndex(&b, cp)) Fail("the glyph of U+" + std::to_string(cp));
  // The bake size (72 px from ascent to descent, gl::Font::kBakePixels) and a small one.
  const float scales[] = {stbtt_ScaleForPixelHeight(&a, 72.0f), stbtt_ScaleForPixelHeight(&a, 13.0f)};
  for (int g = 0; g < a.numGlyphs; ++g) {
    int advA, lsbA, advB, lsbB;
    stbtt_GetGlyphHMetrics(&a, g, &advA, &lsbA);
    stbtt_GetGlyphHMetrics(&b, g, &advB, &lsbB);
    if (advA != advB || lsbA != lsbB) Fail("the advance of glyph " + std::to_string(g));
    for (float s : scales) {
      int wA, hA, xA, yA, wB, hB, xB, yB;
      unsigned char* pa = stbtt_GetGlyphBitmap(&a, s, s, g, &wA, &hA, &xA, &yA);
      unsigned char* pb = stbtt_GetGlyphBitmap(&b, s, s, g, &wB, &hB, &xB, &yB);
      if (wA != wB || hA != hB || xA != xB || yA != yB || (pa && pb && std::memcmp(pa, pb, std::size_t(wA) * hA) != 0) ||
          (pa == nullptr) != (pb == nullptr))
        Fail("the bitmap of glyph " + std::to_string(g));
      stbtt_FreeBitmap(pa, nullptr);
      stbtt_FreeBitmap(pb, nullptr);
    }
  }
  long kerned = 0;
  for (int l = 0; l < a.numGlyphs; ++l)
    for (int r = 0; r < a.numGlyphs; ++r) {
      const int k = stbtt_GetGlyphKernAdvance(&a, l, r);
      kerned += k != 0;
      if (k != stbtt_GetGlyphKernAdvance(&b, l, r)) Fail("the kerning of " + std::to_string(l) + "," + std::to_string(r));
    }
  if (kerned == 0) Fail("the original font has no kerning to compare: the check would prove nothing");
  std::printf("%d glyphs, %ld kerned pairs: %s\n", a.numGlyphs, kerned, failures ? "DIFFER" : "the same");
  return failures ? 1 : 0;
}
