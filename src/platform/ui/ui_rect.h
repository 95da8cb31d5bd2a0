#pragma once
// An axis-aligned rectangle in some 2D space, y up.
#include <glm/vec2.hpp>

namespace eng {

struct UiRect {
  glm::vec2 min{0.f};
  glm::vec2 size{0.f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // The point at normalized coordinates (0,0 = bottom-left, 1,1 = top-right).
  glm::vec2 at(glm::vec2 normalized) const { return min + size * normalized; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace eng
