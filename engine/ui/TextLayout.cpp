/*
 * Turns a Text into glyphs with pen positions inside a rectangle. Chars flattens the markup into
 * one styled entry per code point, Break cuts that array into index ranges, and Layout picks a
 * size and places the ranges from top to bottom. The fitsAt lambda both tests a size and refills
 * the shared lines, so its last call must use the chosen size. Measure takes the same path with
 * wrapping off.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
struct Ch {
  uint32_t cp;
  Color color;
  bool bold;
  float size;  // absolute size, 0 = base
};

// Break may start a new line before any of these characters, without needing a space.
bool IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

struct Metrics {
  Font* regular;
  Font* boldFace;
  Font* fallback;
  Font* FaceFor(uint32_t cp, bool bold) const {
    Font* f = bold ? boldFace : regular;
    if (f && f->HasGlyph(cp)) return f;
    if (fallback && fallback->HasGlyph(cp)) return fallback;
    // No face has the glyph, so the wanted face is returned anyway; it can be null.
    return f;
  }
  float Adv(uint32_t cp, bool bold, float size) const {
    Font* f = FaceFor(cp, bold);
    // An estimate keeps layout working without fonts: size 40 advances 22.
    if (!f) return size * 0.55f;
    return f->Advance(cp, size);
  }
  float Asc(float size) const { return regular ? regular->Ascent(size) : size * 0.8f; }
  // Descent is negative below the baseline, so line height subtracts it: at size 40 without fonts,
  // 32 - (-8) = 40.
  float Desc(float size) const { return regular ? regular->Descent(size) : -size * 0.2f; }
  float Gap(float size) const { return regular ? regular->LineGap(size) : 0.f; }
};

std::vector<Ch> Chars(const Text& t) {
  std::vector<Ch> out;
  if (t.richText) {
    for (auto& r : RichText::Parse(t.text, t.color, t.bold))
      for (char32_t c : r.text) out.push_back({static_cast<uint32_t>(c), r.color, r.bold, r.size});
  } else {
    for (char32_t c : DecodeUtf8(t.text)) out.push_back({static_cast<uint32_t>(c), t.color, t.bold, 0.f});
  }
  return out;
}

struct Line {
  size_t begin, end;  // chars [begin, end)
  float width;
};

// Breaks into lines at '\n' and, when wrapping, before the word that would pass maxWidth.
std::vector<Line> Break(const std::vector<Ch>& cs, const Metrics& m, float base, float scale, bool wrap,
                        float maxWidth) {
  std::vector<Line> lines;
  size_t start = 0;
  float width = 0;
  size_t lastBreak = std::string::npos;  // index after which we may break
  float widthAtBreak = 0;
  // The scale also applies to tagged sizes, so best fit shrinks them in proportion: base 40 tried
  // at 20 turns a tagged 60 into 30.
  auto sz = [&](const Ch& c) { return (c.size > 0 ? c.size : base) * scale; };
  for (size_t i = 0; i < cs.size(); ++i) {
    const Ch& c = cs[i];
    if (c.cp == '\n') {
      lines.push_back({start, i, width});
      start = i + 1;
      width = 0;
      lastBreak = std::string::npos;
      continue;
    }
    float adv = m.Adv(c.cp, c.bold, sz(c));
    // Requiring i > start leaves at least one character on a line even if it is wider than the
    // rectangle. Spaces may hang past the edge; they are trimmed later.
    if (wrap && maxWidth > 0 && width + adv > maxWidth + 0.01f && i > start && c.cp != ' ') {
      if (lastBreak != std::string::npos && lastBreak > start) {
        // Break at the last space / CJK boundary; the space itself is dropped.
        size_t endAt = lastBreak;
        lines.push_back({start, endAt, widthAtBreak});
        // A space is skipped, but a CJK character at the break opens the next line.
        start = (cs[endAt].cp == ' ') ? endAt + 1 : endAt;
      } else {
        // No break point on this line, so the word itself is cut.
        lines.push_back({start, i, width});
        start = i;
      }
      width = 0;
      // Characters already passed since the break move to the new line, so their width is summed
      // again.
      for (size_t k = start; k < i; ++k) width += m.Adv(cs[k].cp, cs[k].bold, sz(cs[k]));
      lastBreak = std::string::npos;
    }
    if (c.cp == ' ') {
      lastBreak = i;
      widthAtBreak = width;
    } else if (IsCjk(c.cp) && i > start) {
      // The break falls before this character, so the saved width leaves it out.
      lastBreak = i;
      widthAtBreak = width;
    }
    width += adv;
  }
  // Runs for empty text too, which therefore counts as one line of zero width.
  lines.push_back({start, cs.size(), width});
  // Trailing spaces do not count for alignment.
  for (auto& l : lines) {
    while (l.end > l.begin && cs[l.end - 1].cp == ' ') {
      l.width -= m.Adv(' ', cs[l.end - 1].bold, sz(cs[l.end - 1]));
      --l.end;
    }
  }
  return lines;
}
}  // namespace

TextLayoutResult TextLayout::Layout(const Text& t, const Rect& rect) {
  TextLayoutResult res;
  Metrics m{Font::Get(t.fontFamily, false), Font::Get(t.fontFamily, true), Font::Fallback()};
  std::vector<Ch> cs = Chars(t);
  float base = t.fontSize;
  auto lineH = [&](float s) { return (m.Asc(s) - m.Desc(s) + m.Gap(s)) * t.lineSpacing; };

  float size = base;
  std::vector<Line> lines;
  auto fitsAt = [&](float s) {
    lines = Break(cs, m, base, s / base, t.wrap, rect.width);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    float h = lineH(s) * static_cast<float>(lines.size());
    return w <= rect.width + 0.5f && h <= rect.height + 0.5f;
  };
  // base divides the scale, so this must come before the first fitsAt call.
  if (base <= 0) return res;
  if (t.bestFit) {
    float hi = std::max(t.maxSize, t.minSize), lo = std::min(t.minSize, t.maxSize);
    if (fitsAt(hi)) {
      size = hi;
    } else {
      // Largest whole size that fits.
      int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
      int best = a;
      while (a <= b) {
        int mid = (a + b) / 2;
        if (fitsAt(static_cast<float>(mid))) {
          best = mid;
          a = mid + 1;
        } else {
          b = mid - 1;
        }
      }
      size = static_cast<float>(best);
    }
  }
  // The last size tried may not be the chosen one, so the lines are broken again here.
  res.fits = fitsAt(size);
  float scale = size / base;
  float lh = lineH(size);
  float blockH = lh * static_cast<float>(lines.size());
  float maxW = 0;
  for (auto& l : lines) maxW = std::max(maxW, l.width);
  res.fontSize = size;
  res.extent = {maxW, blockH};
  res.lines = static_cast<int>(lines.size());

  // Relies on TextAnchor's order of three per row: LowerCenter is 7, giving column 1 and row 2.
  int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
  float top;
  if (row == 0) top = rect.yMax();
  else if (row == 1) top = rect.y + (rect.height + blockH) * 0.5f;
  else top = rect.y + blockH;
  // Spare line height is split evenly above and below the glyphs: 50 for 40 of glyph height leaves
  // 5 on top.
  float gapTop = (lh - (m.Asc(size) - m.Desc(size))) * 0.5f;

  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x;
    if (col == 0) x = rect.x;
    else if (col == 1) x = rect.x + (rect.width - l.width) * 0.5f;
    else x = rect.xMax() - l.width;
    float baseline = top - lh * static_cast<float>(li) - gapTop - m.Asc(size);
    uint32_t prev = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Ch& c = cs[i];
      float s = (c.size > 0 ? c.size : base) * scale;
      Font* f = m.FaceFor(c.cp, c.bold);
      // prev is 0 at the start of each line, so kerning never reaches across a line break.
      if (prev && f) x += f->Kerning(prev, c.cp, s);
      if (c.cp != ' ') res.glyphs.push_back({c.cp, f, c.bold, x, baseline, s, c.color});
      x += m.Adv(c.cp, c.bold, s);
      prev = c.cp;
    }
  }
  return res;
}

Vector2 TextLayout::Measure(const Text& t, float size) {
  Text copy;
  copy.text = t.text;
  copy.fontFamily = t.fontFamily;
  copy.fontSize = size;
  copy.bold = t.bold;
  copy.richText = t.richText;
  // Only explicit newlines break lines now. bestFit keeps its default of false, so the given size
  // is used as is.
  copy.wrap = false;
  copy.lineSpacing = t.lineSpacing;
  return Layout(copy, Rect(0, 0, 1e6f, 1e6f)).extent;
}

}  // namespace engine
