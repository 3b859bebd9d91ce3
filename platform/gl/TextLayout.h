#pragma once
// Places a label's glyphs inside its rectangle: aligned, shrunk to fit down to the minimum size,
// then cut with an ellipsis. Text of any length or content stays inside its rectangle.
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"
#include "platform/gl/Font.h"

namespace gl {

struct TextBox {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom-left
};

struct TextStyle {
  float sizePx = 24;     // wanted size (ascent to descent)
  float minSizePx = 10;  // shrink no further than this
  engine::TextAlign align = engine::TextAlign::Center;
  bool wrap = false;
  bool keepEnd = false;  // cut from the front (an input being typed into shows its end)
};

struct PlacedGlyph {
  const Glyph* glyph;
  float penX, baseline;  // pixels
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float scale = 1;     // pixels per bake pixel
  float endX = 0;      // pen position after the last glyph of the last line (the caret)
  float baseline = 0;  // of the last line
  bool cut = false;    // an ellipsis replaced what did not fit
};

// Lays out `text` (UTF-8; malformed bytes draw as boxes) in `box`.
void LayoutText(const Font& font, std::string_view text, const TextBox& box, const TextStyle& style,
                TextLayout* out);

}  // namespace gl
