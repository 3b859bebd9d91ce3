#include "platform/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf8.h"

namespace gl {
namespace {

constexpr char32_t kEllipsis = 0x2026;
constexpr float kLineSpacing = 1.12f;
// No label shows more than this much text even at its smallest size, so longer text is only
// looked at up to here (from the end when the end is what shows): every frame stays cheap.
constexpr std::size_t kMaxBytes = 8192;

std::string_view VisiblePart(std::string_view text, bool fromEnd) {
  if (text.size() <= kMaxBytes) return text;
  const auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  if (fromEnd) {
    std::size_t start = text.size() - kMaxBytes;
    while (start < text.size() && continuation(start)) ++start;
    return text.substr(start);
  }
  std::size_t end = kMaxBytes;
  while (end > 0 && continuation(end)) --end;
  return text.substr(0, end);
}

// What a code point draws as: controls become spaces, so nothing invisible takes no room.
char32_t Printable(char32_t cp, bool keepNewlines) {
  if (cp == '\n' && keepNewlines) return cp;
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return ' ';
  return cp;
}

// Width in bake pixels of cps[from, to).
float Width(const Font& font, const std::vector<char32_t>& cps, std::size_t from, std::size_t to) {
  float w = 0;
  for (std::size_t i = from; i < to; ++i) {
    w += font.Get(cps[i]).advance;
    if (i + 1 < to) w += font.Kerning(cps[i], cps[i + 1]);
  }
  return w;
}

struct Line {
  std::size_t from, to;  // code points [from, to)
  float width;           // bake pixels
};

std::vector<char32_t> EllipsisGlyphs(const Font& font) {
  if (font.Has(kEllipsis)) return {kEllipsis};
  return {'.', '.', '.'};
}

// Fits one line into maxWidth (bake pixels) by cutting it and adding an ellipsis.
std::vector<char32_t> CutLine(const Font& font, const std::vector<char32_t>& cps, const Line& line,
                              float maxWidth, bool keepEnd) {
  const std::vector<char32_t> dots = EllipsisGlyphs(font);
  std::vector<char32_t> kept(cps.begin() + std::ptrdiff_t(line.from), cps.begin() + std::ptrdiff_t(line.to));
  for (auto& cp : kept)
    if (cp == '\n') cp = ' ';
  // A first guess by advances, then trimmed until the kerned width fits.
  float w = Width(font, dots, 0, dots.size());
  std::size_t keep = 0;
  for (; keep < kept.size(); ++keep) {
    const float a = font.Get(kept[keepEnd ? kept.size() - 1 - keep : keep]).advance;
    if (w + a > maxWidth) break;
    w += a;
  }
  std::vector<char32_t> out;
  for (;;) {
    if (!keepEnd) {
      std::size_t n = keep;
      while (n > 0 && kept[n - 1] == ' ') --n;  // no space before the dots
      out.assign(kept.begin(), kept.begin() + std::ptrdiff_t(n));
      out.insert(out.end(), dots.begin(), dots.end());
    } else {
      std::size_t first = kept.size() - keep;
      while (first < kept.size() && kept[first] == ' ') ++first;
      out = dots;
      out.insert(out.end(), kept.begin() + std::ptrdiff_t(first), kept.end());
    }
    const bool fits = Width(font, out, 0, out.size()) <= maxWidth;
    if (fits) return out;
    if (keep == 0) return {};  // not even the dots fit
    --keep;
  }
}

// Greedy word wrap at `maxWidth` bake pixels; words longer than a line are broken anywhere.
std::vector<Line> WrapLines(const Font& font, const std::vector<char32_t>& cps, float maxWidth) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start <= cps.size()) {
    std::size_t end = start;
    std::size_t lastBreak = std::string_view::npos;
    float w = 0;
    while (end < cps.size() && cps[end] != '\n') {
      const float a = font.Get(cps[end]).advance;
      if (w + a > maxWidth && end > start) break;
      if (cps[end] == ' ') lastBreak = end;
      w += a;
      ++end;
    }
    std::size_t next = end;
    if (end < cps.size() && cps[end] == '\n') {
      next = end + 1;
    } else if (end < cps.size() && lastBreak != std::string_view::npos && lastBreak > start) {
      end = lastBreak;
      next = lastBreak + 1;
    }
    std::size_t trimmed = end;
    while (trimmed > start && cps[trimmed - 1] == ' ') --trimmed;
    lines.push_back({start, trimmed, Width(font, cps, start, trimmed)});
    if (next >= cps.size()) {
      if (end < cps.size() && cps[end] == '\n') lines.push_back({cps.size(), cps.size(), 0});
      break;
    }
    start = next;
  }
  if (lines.empty()) lines.push_back({0, 0, 0});
  return lines;
}

void Emit(const Font& font, const std::vector<char32_t>& cps, float width, float baseline,
          float scale, const TextBox& box, engine::TextAlign align, TextLayout* out) {
  float x = box.x;
  const float w = width * scale;
  if (align == engine::TextAlign::Center) x = box.x + (box.w - w) * 0.5f;
  if (align == engine::TextAlign::Right) x = box.x + box.w - w;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const Glyph& g = font.Get(cps[i]);
    if (g.visible) {
      font.Ink(g);  // about to be drawn
      out->glyphs.push_back({&g, x, baseline});
    }
    x += g.advance * scale;
    if (i + 1 < cps.size()) x += font.Kerning(cps[i], cps[i + 1]) * scale;
  }
  out->endX = x;
  out->baseline = baseline;
}

}  // namespace

void LayoutText(const Font& font, std::string_view text, const TextBox& box, const TextStyle& style,
                TextLayout* out) {
  out->glyphs.clear();
  out->cut = false;
  out->endX = box.x;
  out->baseline = box.y;
  if (!(box.w > 0) || !(box.h > 0) || !(style.sizePx > 0)) return;

  std::vector<char32_t> cps = engine::DecodeUtf8(VisiblePart(text, style.keepEnd && !style.wrap));
  for (auto& cp : cps) cp = Printable(cp, style.wrap);
  const float minPx = std::clamp(style.minSizePx, 1.0f, style.sizePx);
  const float bake = Font::kBakePixels;
  // Cap-height centring: digits and capitals, the bulk of game labels, sit in the middle.
  const auto baselineFor = [&](float scale, float centreY) { return centreY - font.capHeight() * scale * 0.5f; };

  if (!style.wrap) {
    const Line line{0, cps.size(), Width(font, cps, 0, cps.size())};
    float px = std::min(style.sizePx, box.h);
    if (line.width * px / bake > box.w) px = box.w * bake / std::max(line.width, 1e-3f);
    px = std::clamp(px, minPx, style.sizePx);
    const float scale = px / bake;
    out->scale = scale;
    const float baseline = baselineFor(scale, box.y + box.h * 0.5f);
    if (line.width * scale <= box.w * 1.0001f) {
      Emit(font, cps, line.width, baseline, scale, box, style.align, out);
      return;
    }
    const std::vector<char32_t> cut = CutLine(font, cps, line, box.w / scale, style.keepEnd);
    out->cut = true;
    Emit(font, cut, Width(font, cut, 0, cut.size()), baseline, scale, box, style.align, out);
    return;
  }

  // Wrapped: shrink step by step until the lines fit the height, then cut what is left over.
  float px = style.sizePx;
  std::vector<Line> lines;
  for (;;) {
    lines = WrapLines(font, cps, box.w * bake / px);
    const float height = (float(lines.size()) - 1) * px * kLineSpacing + px;
    if (height <= box.h || px <= minPx) break;
    px = std::max(minPx, px * 0.92f);
  }
  const float scale = px / bake;
  out->scale = scale;
  const float lineStep = px * kLineSpacing;
  std::size_t maxLines = std::size_t(std::max(1.0f, std::floor((box.h - px) / lineStep) + 1));
  const bool overflow = lines.size() > maxLines;
  const std::size_t shown = std::min(lines.size(), maxLines);
  const float blockH = (float(shown) - 1) * lineStep;
  float baseline = baselineFor(scale, box.y + box.h * 0.5f + blockH * 0.5f);
  for (std::size_t i = 0; i < shown; ++i) {
    const Line& l = lines[i];
    std::vector<char32_t> lineCps(cps.begin() + std::ptrdiff_t(l.from), cps.begin() + std::ptrdiff_t(l.to));
    float width = l.width;
    if ((overflow && i + 1 == shown) || l.width * scale > box.w * 1.0001f) {
      Line whole = l;
      if (overflow && i + 1 == shown) whole.to = cps.size();  // the rest goes behind the dots
      lineCps = CutLine(font, cps, whole, box.w / scale, false);
      width = Width(font, lineCps, 0, lineCps.size());
      out->cut = true;
    }
    Emit(font, lineCps, width, baseline, scale, box, style.align, out);
    baseline -= lineStep;
  }
}

}  // namespace gl

