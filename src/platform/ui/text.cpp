/*
 * Breaks a UTF-8 string into lines and emits a textured quad for each visible glyph. populate()
 * runs the whole path: resolve the font, break lines for the rectangle's width, bake the glyphs,
 * then call emit() for the shadow, outline and face. Lines are byte ranges into text_ held in
 * lines_, which preferredSize() also overwrites, so they are valid only until the next break or
 * text change. Font metrics are in em units and are scaled by fontSize_.
 */
#include "platform/ui/text.h"

#include <algorithm>

namespace eng {

void Text::setText(std::string s) {
  // Only this text's glyphs change: a count that keeps its digits is redrawn in place.
  if (s != text_) changedLook();
  text_ = std::move(s);
}

// Needs i < s.size() on entry and always advances at least one byte, so decoding loops end. The
// lead byte gives the length and top bits, and each following byte adds six: E2 82 AC becomes 2,
// then 0x82, then 0x20AC.
uint32_t nextCodepoint(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i++);
  if (c < 0x80) return c;
  int extra = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1Fu;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0Fu;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07u;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts on it and a valid character
    // after a cut-off sequence survives.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3Fu);
  }
  return cp;
}

Font* Text::resolvedFont() {
  // The default is stored in font_, so font() returns it from then on and a later change of
  // default does not reach this text.
  if (!font_) font_ = Font::defaultFont();
  return font_.get();
}

float Text::lineHeight() {
  const Font* font = resolvedFont();
  if (!font) return fontSize_ * lineSpacing_;
  return (font->ascent() - font->descent() + font->lineGap()) * fontSize_ * lineSpacing_;
}

// Adds up the same kerning and advances as emit(), so centred and right-aligned lines land where
// they were measured. `begin` and `end` must fall on character boundaries.
float Text::measure(Font& font, std::size_t begin, std::size_t end) const {
  float w = 0.f;
  uint32_t prev = 0;
  for (std::size_t i = begin; i < end;) {
    const uint32_t cp = nextCodepoint(text_, i);
    if (prev) w += font.kerning(prev, cp);
    w += font.advance(cp);
    prev = cp;
  }
  return w * fontSize_;
}

void Text::breakLines(Font& font, float maxWidth) {
  lines_.clear();
  const std::size_t n = text_.size();
  std::size_t start = 0;
  // With <= an empty text still yields one empty line, and "a\n" yields two. Callers rely on this
  // when they compute lines_.size() - 1.
  while (start <= n) {
    std::size_t end = text_.find('\n', start);
    if (end == std::string::npos) end = n;
    if (!wrap_) {
      lines_.push_back(Line{start, end, measure(font, start, end)});
    } else {
      // Greedy: as many words as fit; a word wider than the line is cut between letters.
      std::size_t lineStart = start;
      while (true) {
        std::size_t fit = lineStart, lastSpace = std::string::npos;
        float width = 0.f;
        uint32_t prev = 0;
        for (std::size_t i = lineStart; i < end;) {
          std::size_t next = i;
          const uint32_t cp = nextCodepoint(text_, next);
          const float add = ((prev ? font.kerning(prev, cp) : 0.f) + font.advance(cp)) * fontSize_;
          // The second condition lets the first character through however narrow the line is;
          // without it a width of 0 would loop forever.
          if (width + add > maxWidth && fit > lineStart) break;
          if (text_[i] == ' ') lastSpace = i;
          width += add;
          prev = cp;
          fit = next;
          i = next;
        }
        if (fit >= end) {
          lines_.push_back(Line{lineStart, end, measure(font, lineStart, end)});
          break;
        }
        std::size_t cut = fit, resume = fit;
        // Cuts at the last space that fitted and drops it. With every advance 1 and width 4, "aa
        // bb" stops at byte 4, cuts at 2 and resumes at 3. A space at the line's start is ignored,
        // as it would give an empty line.
        if (lastSpace != std::string::npos && lastSpace > lineStart) {
          cut = lastSpace;
          resume = lastSpace + 1;
        }
        lines_.push_back(Line{lineStart, cut, measure(font, lineStart, cut)});
        lineStart = resume;
        while (lineStart < end && text_[lineStart] == ' ') ++lineStart;
        // Only spaces were left, so the paragraph ends without an extra blank line.
        if (lineStart >= end) break;
      }
    }
    if (end == n) break;
    start = end + 1;
  }
}

glm::vec2 Text::preferredSize() {
  Font* font = resolvedFont();
  if (!font) return {0.f, 0.f};
  const bool wrap = wrap_;
  // Wrapping is switched off just for this break, which makes the width argument irrelevant, and
  // is restored straight after.
  wrap_ = false;
  breakLines(*font, 0.f);
  wrap_ = wrap;
  float w = 0.f;
  for (const Line& l : lines_) w = std::max(w, l.width);
  const float h = static_cast<float>(lines_.size() - 1) * lineHeight() + (font->ascent() - font->descent()) * fontSize_;
  return {w, h};
}

void Text::populate(UiMesh& mesh, const UiRect& rect) {
  Font* font = resolvedFont();
  if (!font || text_.empty() || fontSize_ <= 0.f) return;
  breakLines(*font, rect.size.x);
  if (lines_.empty()) return;
  const float pixelSize = fontSize_ * mesh.pixelsPerUnit();
  // The rim is grown into glyphs of its own, so an outline costs one more quad per glyph.
  const float rim = outline_ && fontSize_ > 0.f ? outlineWidth_ / fontSize_ : 0.f;
  // Bake first, then fetch the atlas id, so new glyphs reach the store in this same frame.
  for (std::size_t i = 0; i < text_.size();) {
    // Requests the same size and rim variants that emit() will ask for.
    const uint32_t cp = nextCodepoint(text_, i);
    font->glyph(cp, pixelSize);
    if (rim > 0.f) font->glyph(cp, pixelSize, rim);
  }
  const TextureId atlas = mesh.texture(&font->atlas());
  const glm::vec4 fade(1.f, 1.f, 1.f, color().a);
  if (shadow_) emit(mesh, *font, rect, pixelSize, shadowOffset_, shadowColor_ * fade, atlas);
  if (rim > 0.f) emit(mesh, *font, rect, pixelSize, {0.f, 0.f}, outlineColor_ * fade, atlas, rim);
  emit(mesh, *font, rect, pixelSize, {0.f, 0.f}, color(), atlas);
}

void Text::emit(UiMesh& mesh, Font& font, const UiRect& rect, float pixelSize, glm::vec2 offset, glm::vec4 color,
                TextureId atlas, float rim) {
  if (color.a <= 0.f) return;
  const float lh = lineHeight();
  const float ascent = font.ascent() * fontSize_;
  // Line spacing applies only between lines, so a single line is just ascent minus descent tall,
  // whatever the spacing.
  const float blockHeight = static_cast<float>(lines_.size() - 1) * lh + (font.ascent() - font.descent()) * fontSize_;
  float top = rect.max().y;
  // y points up: in a rectangle from 0 to 100 a block 40 high starts at 70 in the middle and at 40
  // at the bottom.
  if (valign_ == TextVAlign::Middle) top = rect.center().y + blockHeight * 0.5f;
  if (valign_ == TextVAlign::Bottom) top = rect.min.y + blockHeight;
  float baseline = top - ascent;
  for (const Line& line : lines_) {
    float x = rect.min.x;
    if (align_ == TextAlign::Center) x = rect.center().x - line.width * 0.5f;
    if (align_ == TextAlign::Right) x = rect.max().x - line.width;
    uint32_t prev = 0;
    for (std::size_t i = line.begin; i < line.end;) {
      const uint32_t cp = nextCodepoint(text_, i);
      if (prev) x += font.kerning(prev, cp) * fontSize_;
      const Font::Glyph g = font.glyph(cp, pixelSize, rim);
      // Glyphs with nothing to draw add no quad but still move the pen.
      if (g.visible) {
        const glm::vec2 pen{x + offset.x, baseline + offset.y};
        mesh.quad(pen + g.min * fontSize_, pen + g.max * fontSize_, g.uv, color, atlas, true);
      }
      x += font.advance(cp) * fontSize_;
      prev = cp;
    }
    baseline -= lh;
  }
}

}  // namespace eng
