#pragma once
// Pixels an interface draw list's triangles cover, each layer counted again: what a software
// rasteriser shades to draw it.
#include <cmath>
#include <cstddef>

#include "platform/render/ui_draw_list.h"

inline double CoveredPixels(const eng::UiDrawList& list) {
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const glm::vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                    c = list.vertices[list.indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  return area;
}
