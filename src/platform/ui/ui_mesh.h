#pragma once
// What a graphic draws into: triangles in its node's local units, mapped to screen pixels and
// tinted (group opacity, control state) on the way into the frame's draw list.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/ui_draw_list.h"
#include "platform/ui/texture.h"

namespace eng {

class UiMesh {
 public:
  UiMesh(UiDrawList& list, std::shared_ptr<TextureLink> link) : list_(&list), link_(std::move(link)) {}

  void begin(const glm::mat4& toScreen, glm::vec4 tint) {
    toScreen_ = toScreen;
    tint_ = tint;
  }
  // kWhiteTexture for no texture (or no store).
  TextureId texture(Texture* t) { return t ? t->idFor(link_) : kWhiteTexture; }
  // Screen pixels per local unit along the node's y axis (for choosing glyph sizes).
  float pixelsPerUnit() const;

  uint32_t vertex(glm::vec2 local, glm::vec2 uv, glm::vec4 color);
  void triangle(uint32_t a, uint32_t b, uint32_t c, TextureId texture, bool alphaOnly = false) {
    list_->addTriangle(a, b, c, texture, alphaOnly);
  }
  // uv: u0, v0 (top), u1, v1 (bottom) of the texture area mapped onto [lo, hi].
  void quad(glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color, TextureId texture, bool alphaOnly = false);

 private:
  UiDrawList* list_;
  std::shared_ptr<TextureLink> link_;
  glm::mat4 toScreen_{1.f};
  glm::vec4 tint_{1.f};
};

}  // namespace eng
