#pragma once
// A string drawn in the node's rectangle with a font, size (canvas units per em), colour,
// alignment, optional drop shadow, optional outline and optional word wrapping at the rectangle's
// width. Lines are
// split at '\n'. Texts do not take touches unless made raycast targets.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Text : public Graphic {
 public:
  Text() : Graphic(false) {}

  const std::string& text() const { return text_; }
  void setText(std::string s);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) {
    changed();
    fontSize_ = size > 0.f ? size : 0.f;
  }
  // nullptr: the default face.
  const std::shared_ptr<Font>& font() const { return font_; }
  void setFont(std::shared_ptr<Font> font) {
    changed();
    font_ = std::move(font);
  }

  TextAlign alignment() const { return align_; }
  TextVAlign verticalAlignment() const { return valign_; }
  void setAlignment(TextAlign h, TextVAlign v = TextVAlign::Middle) {
    changed();
    align_ = h;
    valign_ = v;
  }
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap) {
    changed();
    wrap_ = wrap;
  }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s) {
    changed();
    lineSpacing_ = s;
  }

  bool hasShadow() const { return shadow_; }
  glm::vec2 shadowOffset() const { return shadowOffset_; }
  glm::vec4 shadowColor() const { return shadowColor_; }
  // Offset in local units (x right, y up); the shadow's alpha is multiplied by the text's.
  void setShadow(glm::vec2 offset, glm::vec4 color) {
    changed();
    shadow_ = true;
    shadowOffset_ = offset;
    shadowColor_ = color;
  }
  void clearShadow() {
    changed();
    shadow_ = false;
  }

  bool hasOutline() const { return outline_; }
  float outlineWidth() const { return outlineWidth_; }
  glm::vec4 outlineColor() const { return outlineColor_; }
  // A rim `width` local units wide round every glyph, drawn over the shadow and under the face,
  // so the text reads on any background; its alpha is multiplied by the text's.
  void setOutline(float width, glm::vec4 color) {
    changed();
    outline_ = width > 0.f;
    outlineWidth_ = width;
    outlineColor_ = color;
  }
  void clearOutline() {
    changed();
    outline_ = false;
  }

  // The size the text takes without wrapping: widest line by the height of all lines.
  glm::vec2 preferredSize();
  // Baseline to baseline, local units.
  float lineHeight();

  void populate(UiMesh& mesh, const UiRect& rect) override;

 private:
  struct Line {
    std::size_t begin, end;  // byte range
    float width;
  };
  Font* resolvedFont();
  void breakLines(Font& font, float maxWidth);
  float measure(Font& font, std::size_t begin, std::size_t end) const;
  // One copy of the lines, offset, in a colour; `rim` (em units) grows every glyph by that much.
  void emit(UiMesh& mesh, Font& font, const UiRect& rect, float pixelSize, glm::vec2 offset, glm::vec4 color,
            TextureId atlas, float rim = 0.f);

  std::string text_;
  float fontSize_ = 48.f;
  std::shared_ptr<Font> font_;
  TextAlign align_ = TextAlign::Center;
  TextVAlign valign_ = TextVAlign::Middle;
  bool wrap_ = false;
  float lineSpacing_ = 1.f;
  bool shadow_ = false;
  glm::vec2 shadowOffset_{3.f, -3.f};
  glm::vec4 shadowColor_{0.f, 0.f, 0.f, 0.5f};
  bool outline_ = false;
  float outlineWidth_ = 0.f;
  glm::vec4 outlineColor_{0.f, 0.f, 0.f, 1.f};
  std::vector<Line> lines_;  // reused between frames
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; malformed bytes read as U+FFFD.
uint32_t nextCodepoint(const std::string& s, std::size_t& i);

}  // namespace eng
