/*
 * Emits a rectangle as two triangles sharing four vertices, and measures the node's scale on
 * screen.
 */
#include "platform/ui/ui_mesh.h"

#include <glm/geometric.hpp>

namespace eng {

// The axis's length ignores rotation: (0, 2) and (2, 0) both give 2.
float UiMesh::pixelsPerUnit() const { return glm::length(axisY_); }

void UiMesh::quad(glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color, TextureId texture, bool alphaOnly) {
  const uint32_t a = vertex({lo.x, lo.y}, {uv.x, uv.w}, color);
  const uint32_t b = vertex({hi.x, lo.y}, {uv.z, uv.w}, color);
  const uint32_t c = vertex({hi.x, hi.y}, {uv.z, uv.y}, color);
  const uint32_t d = vertex({lo.x, hi.y}, {uv.x, uv.y}, color);
  list_->addTriangle(a, b, c, texture, alphaOnly);
  list_->addTriangle(a, c, d, texture, alphaOnly);
}

}  // namespace eng
