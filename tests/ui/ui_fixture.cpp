/*
 * Measures draw lists for the tests by walking a range of indices, either adding up triangle areas
 * or bounding the vertices they refer to.
 */
#include "ui_fixture.h"

#include <algorithm>
#include <cmath>

namespace uitest {

double triangleArea(const eng::UiDrawList& list, std::size_t first, std::size_t count) {
  // SIZE_MAX is handled apart because adding a non-zero first to it would wrap around.
  const std::size_t end = std::min(list.indices.size(), count == SIZE_MAX ? list.indices.size() : first + count);
  double area = 0.0;
  for (std::size_t i = first; i + 3 <= end; i += 3) {
    const glm::vec2 a = list.vertices[list.indices[i]].position;
    const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
    const glm::vec2 c = list.vertices[list.indices[i + 2]].position;
    // The absolute value makes winding irrelevant, so overlapping or flipped triangles add area
    // instead of cancelling out.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
  }
  return area;
}

Box vertexBox(const eng::UiDrawList& list, std::size_t first, std::size_t count) {
  const std::size_t end = std::min(list.indices.size(), count == SIZE_MAX ? list.indices.size() : first + count);
  Box box;
  // An empty range leaves min above max, which Box::empty() reports.
  for (std::size_t i = first; i < end; ++i) box.add(list.vertices[list.indices[i]].position);
  return box;
}

}  // namespace uitest
