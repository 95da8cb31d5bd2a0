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
    // Only the plane matters: keep the 2D part of the matrix.
    axisX_ = glm::vec2(toScreen[0]);
    axisY_ = glm::vec2(toScreen[1]);
    origin_ = glm::vec2(toScreen[3]);
    tint_ = tint;
  }
  const UiDrawList& list() const { return *list_; }
  // kWhiteTexture for no texture (or no store).
  TextureId texture(Texture* t) { return t ? t->idFor(link_) : kWhiteTexture; }
  // Screen pixels per local unit along the node's y axis (for choosing glyph sizes).
  float pixelsPerUnit() const;

  uint32_t vertex(glm::vec2 local, glm::vec2 uv, glm::vec4 color) {
    return list_->addVertex(UiVertex{origin_ + axisX_ * local.x + axisY_ * local.y, uv, color * tint_});
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c, TextureId texture, bool alphaOnly = false) {
    list_->addTriangle(a, b, c, texture, alphaOnly);
  }
  // uv: u0, v0 (top), u1, v1 (bottom) of the texture area mapped onto [lo, hi].
  void quad(glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color, TextureId texture, bool alphaOnly = false);

 private:
  UiDrawList* list_;
  std::shared_ptr<TextureLink> link_;
  glm::vec2 axisX_{1.f, 0.f};
  glm::vec2 axisY_{0.f, 1.f};
  glm::vec2 origin_{0.f};
  glm::vec4 tint_{1.f};
};

}  // namespace eng
