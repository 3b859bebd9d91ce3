// The font atlas rasterised as glyphs are drawn must end up as the one rasterised at load.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/Font.h"
#include "platform/gl/TextLayout.h"

namespace {

const std::string kFontPath = std::string(LIFTER_CONTENT_DIR) + "/fonts/Comfortaa-Bold.ttf";

// Whether any pixel of the glyph's cell in the atlas has ink.
bool CellHasInk(const gl::Font& font, const gl::Glyph& g) {
  const int w = font.atlasWidth(), h = font.atlasHeight();
  for (int y = int(g.v0 * h); y < int(g.v1 * h); ++y)
    for (int x = int(g.u0 * w); x < int(g.u1 * w); ++x)
      if (font.atlas()[std::size_t(y) * w + x]) return true;
  return false;
}

struct FontInk : ::testing::Test {
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(atLoad.LoadFile(kFontPath, &why, gl::Font::Rasterise::AtLoad)) << why;
    ASSERT_TRUE(whenDrawn.LoadFile(kFontPath, &why, gl::Font::Rasterise::WhenDrawn)) << why;
  }
  gl::Font atLoad, whenDrawn;
};

TEST_F(FontInk, LaysOutTheSameAtlasAndFillsItInAsGlyphsAreDrawn) {
  ASSERT_EQ(atLoad.atlasWidth(), whenDrawn.atlasWidth());
  ASSERT_EQ(atLoad.atlasHeight(), whenDrawn.atlasHeight());
  EXPECT_TRUE(atLoad.AllInked());
  EXPECT_FALSE(whenDrawn.AllInked());
  for (char32_t cp : {U'A', U'g', U'0', U'\u00E9', U'\u20AC'}) {
    const gl::Glyph &a = atLoad.Get(cp), &b = whenDrawn.Get(cp);
    EXPECT_EQ(a.advance, b.advance);
    EXPECT_EQ(a.u0, b.u0);
    EXPECT_EQ(a.v1, b.v1);
    EXPECT_EQ(a.x0, b.x0);
    EXPECT_TRUE(CellHasInk(atLoad, a));
    EXPECT_FALSE(CellHasInk(whenDrawn, b)) << "U+" << std::hex << uint32_t(cp);
  }
  int top = 0, end = 0;
  EXPECT_FALSE(whenDrawn.TakeChangedRows(&top, &end));

  // Laying a text out for drawing rasterises its glyphs, and only those.
  gl::TextLayout layout;
  gl::LayoutText(whenDrawn, "Ag", {0, 0, 400, 80}, {}, &layout);
  EXPECT_TRUE(CellHasInk(whenDrawn, whenDrawn.Get(U'A')));
  EXPECT_TRUE(CellHasInk(whenDrawn, whenDrawn.Get(U'g')));
  EXPECT_FALSE(CellHasInk(whenDrawn, whenDrawn.Get(U'0')));
  ASSERT_TRUE(whenDrawn.TakeChangedRows(&top, &end));
  const int h = whenDrawn.atlasHeight();
  for (char32_t cp : {U'A', U'g'}) {  // the cell's rows inside its empty padding
    EXPECT_LE(top, int(whenDrawn.Get(cp).v0 * h) + gl::Font::kPadding);
    EXPECT_GE(end, int(whenDrawn.Get(cp).v1 * h) - gl::Font::kPadding);
  }
  EXPECT_FALSE(whenDrawn.TakeChangedRows(&top, &end)) << "the rows are handed out once";

  // The rest a glyph at a time: then the atlas is the one made at load, pixel for pixel.
  int steps = 0;
  while (whenDrawn.InkNext()) ++steps;
  EXPECT_GT(steps, 100);
  EXPECT_TRUE(whenDrawn.AllInked());
  EXPECT_TRUE(whenDrawn.TakeChangedRows(&top, &end));
  EXPECT_TRUE(whenDrawn.atlas() == atLoad.atlas());
}

TEST_F(FontInk, DrawingAfterTheAtlasIsReleasedWritesNothing) {
  whenDrawn.ReleaseAtlas();
  whenDrawn.Ink(whenDrawn.Get(U'A'));
  EXPECT_FALSE(whenDrawn.InkNext());
  int top = 0, end = 0;
  EXPECT_FALSE(whenDrawn.TakeChangedRows(&top, &end));
  EXPECT_TRUE(whenDrawn.atlas().empty());
}

}  // namespace
